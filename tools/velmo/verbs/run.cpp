// velmo run FILE: a console script, streamed line by line.
#include "input_file.h"
#include "interrupt.h"
#include "line_reader.h"
#include "lines.h"
#include "refusal_report.h"
#include "velmodll.h"
#include "verbs.h"

#include <ostream>

namespace velmo::console {

const char kRunHelp[] =
    "Sends a console script line by line, as exec does with its lines; FILE -\n"
    "reads standard input. A console script holds wr, rd, wt and LD lines;\n"
    "lines that hold only blanks, and lines whose first non-blank character is\n"
    "#, are skipped. Lines end at a line feed, a carriage return or both; a\n"
    "longer line than 4096 bytes ends the run. Each failure is printed with\n"
    "FILE:LINE (a refused line with the column and reason, and on a terminal a\n"
    "caret under the token), and a summary ends the run. (The operator programs' command\n"
    "files are a subset: wr lines only, no comments or blank lines.)\n"
    "\n"
    "Ctrl-C ends the run after the line in flight, with the summary and exit\n"
    "status 130.\n";

// Each line is sent as soon as it is read, so a mistake further down does not hold back the lines
// before it. A failed line does not end the run; an interrupt, a read error, an overlong line or a
// failed flush does.
int RunVerb(Context &context) {
    Streams &io = context.io;
    InputFile input("run", context.options.operands[0], io.inFd, io.err);
    if (input.fd() < 0) return kExitFailed;
    FT_HANDLE handle = context.Device();
    if (handle == nullptr) return kExitFailed;

    LineReader reader(input.fd());
    std::string line;
    // `sent` counts lines given to ExecuteLine, refused ones included. Two good lines, a refused
    // one and then an overlong one give 3 sent, 2 failed.
    long sent = 0, failed = 0;
    int status = kExitOk;
    for (;;) {
        if (Interrupted()) {
            status = kExitInterrupted;
            break;
        }
        const LineReader::Result result = reader.Next(line);
        // Tested again after the read, so that a line which arrived together with Ctrl-C is not
        // sent.
        if (result == LineReader::Result::Interrupted || Interrupted()) {
            status = kExitInterrupted;
            break;
        }
        if (result == LineReader::Result::End) break;
        if (result == LineReader::Result::Error) {
            io.err << "velmo run: cannot read " << input.name() << ": " << reader.error() << '\n';
            status = kExitFailed;
            break;
        }
        const long number = reader.lineNumber();
        // The status is left at kExitOk here; the count of failures turns it into kExitFailed
        // after the summary.
        if (result == LineReader::Result::TooLong) {
            ++failed;
            io.out << input.name() << ':' << number << ": the line is longer than " << kMaxLineBytes
                   << " bytes: not a console script, the run stops\n";
            break;
        }
        // A blank or comment line that holds a NUL byte is not skipped but sent, so that it gets a
        // result.
        if (!IsBlankOrComment(line) || line.find('\0') != std::string::npos) {
            ++sent;
            const LineOutcome outcome = ExecuteLine(handle, line, context.options.channel);
            if (outcome.code == RC_OK) {
                io.out << number << ": " << Printable(line) << "  " << Printable(outcome.report) << '\n';
            } else {
                ++failed;
                const std::string where = input.name() + ':' + std::to_string(number) + ": ";
                io.out << where << Printable(line) << "  " << Printable(outcome.report) << '\n';
                if (io.outTerminal && outcome.why.kind != language::RefusalKind::None) {
                    // The file and line prefix stands before the text on the terminal, so it is
                    // part of the caret's indent.
                    const std::string before = line.substr(0, static_cast<size_t>(outcome.why.offset));
                    io.out << CaretLine(where + Printable(before), outcome.why.length) << '\n';
                }
            }
        }
        if (!FlushOut(io)) return kExitFailed;
    }
    io.out << (status == kExitInterrupted ? "interrupted: " : "") << sent << " lines sent, " << failed << " failed\n";
    // Only a status still at kExitOk is changed, which keeps 130 for an interrupted run with
    // failures.
    if (status == kExitOk && failed > 0) status = kExitFailed;
    return status;
}

}  // namespace velmo::console
