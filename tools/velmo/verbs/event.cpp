// velmo event FILE [CHANNEL]
#include "file_io.h"
#include "input_file.h"
#include "interrupt.h"
#include "lines.h"
#include "refusal_report.h"
#include "result_text.h"
#include "send_counter.h"
#include "velmo/language/checks.h"
#include "velmodll.h"
#include "verbs.h"

#include <cstring>
#include <ostream>

namespace velmo::console {
namespace {

// An event program holds at most 15 instructions: a file this long is no
// program, and reading is bounded.
constexpr size_t kMaxProgramBytes = 65536;

// Reads to the end of the input in 4096-byte pieces. The size is tested after each append, so the
// string may pass the limit by at most one buffer before the file is refused; a file of exactly
// 65536 bytes is accepted. On false the message has been written and the program must not be used.
bool ReadProgram(const InputFile &input, std::string &program, std::ostream &err) {
    char buffer[4096];
    for (;;) {
        size_t got = 0;
        int error = 0;
        const ReadOutcome outcome = ReadSome(input.fd(), buffer, sizeof buffer, got, error);
        if (outcome == ReadOutcome::End) break;
        if (outcome == ReadOutcome::Interrupted) {
            err << "velmo event: interrupted while reading " << input.name() << "; nothing was sent\n";
            return false;
        }
        if (outcome == ReadOutcome::Error) {
            err << "velmo event: cannot read " << input.name() << ": " << std::strerror(error) << '\n';
            return false;
        }
        program.append(buffer, got);
        if (program.size() > kMaxProgramBytes) {
            err << "velmo event: " << input.name() << " is longer than " << kMaxProgramBytes
                << " bytes; an event program holds at most 15 instructions\n";
            return false;
        }
    }
    // The program later goes to the library as a C string, which ends at the first NUL. The
    // position is reported counting from 1: a NUL at offset 0 is byte 1.
    const size_t nul = program.find('\0');
    if (nul != std::string::npos) {
        err << "velmo event: " << input.name() << " holds a NUL byte at byte " << nul + 1
            << "; the library would read the program only up to there\n";
        return false;
    }
    return true;
}

}  // namespace

const char kEventHelp[] =
    "Compiles the event program in FILE (from EV to ENDEV; line breaks are\n"
    "blanks; - reads standard input) and loads it on command channel CHANNEL\n"
    "or -c (default 0).\n"
    "\n"
    "The library checks the whole program before it sends anything, and a\n"
    "program that breaks the grammar is refused with nothing sent. An\n"
    "operation that its IF or @ prefix does not allow (MUL32H, MUL32A, DIV64,\n"
    "COPY, LOGIC) passes that check and is refused only while the program is\n"
    "loaded: by then frames have gone out, the earlier program of that target\n"
    "is disabled (its enable word is 0) and the instructions before the\n"
    "refused one are written. The console says which of the two happened,\n"
    "with FILE:LINE:COLUMN of the token and the library's reason; on a\n"
    "terminal it shows the line with a caret under the token.\n";

// The channel is checked and the whole file read before the device is opened, so a mistyped
// channel or an unreadable file ends the verb without touching the device.
int EventVerb(Context &context) {
    Streams &io = context.io;
    const std::vector<std::string> &operands = context.options.operands;
    int channel = context.options.channel;
    // A channel given as the second operand wins over -c.
    if (operands.size() == 2) {
        if (operands[1] != "0" && operands[1] != "1") {
            io.err << "velmo event: the channel must be 0 or 1, not \"" << operands[1] << "\"\n";
            return kExitUsage;
        }
        channel = operands[1][0] - '0';
    }
    InputFile input("event", operands[0], io.inFd, io.err);
    if (input.fd() < 0) return kExitFailed;
    std::string program;
    // ReadProgram returns the same false for every reason, so the interrupt flag picks the exit
    // status.
    if (!ReadProgram(input, program, io.err)) return Interrupted() ? kExitInterrupted : kExitFailed;
    FT_HANDLE handle = context.Device();
    if (handle == nullptr) return kExitFailed;

    // The counter is made just before the load and read just after it, so that the number belongs
    // to this one call.
    SendCounter counter;
    const int32_t code = VELMO_SetEventStr(handle, program.c_str(), channel);
    const long sends = counter.Sends();
    if (code == RC_OK) {
        io.out << input.name() << ": event program loaded on channel " << channel << '\n';
        return kExitOk;
    }
    // Only a bad argument has a token to point at; for other codes the program is not checked
    // again.
    if (code != RC_BAD_ARGUMENT) {
        io.out << input.name() << ": error " << ResultText(code)
               << ": loading stopped; the program may be disabled or incomplete\n";
        return kExitFailed;
    }
    // The check reads the program as the export did: its reason is the export's.
    language::Refusal why;
    // Must be given the same text that was loaded, because line, column and offset point into it.
    language::CheckEventProgram(program.c_str(), why);
    const bool whileLoading = why.kind == language::RefusalKind::PrefixNotAllowed;
    io.out << input.name() << ':' << why.line << ':' << why.column << ": error 7 RC_BAD_ARGUMENT ";
    if (sends == 0) {
        io.out << "(refused by the check before loading; nothing was sent): " << Printable(ReasonText(why)) << '\n';
    } else {
        io.out << "(refused while loading, after " << sends << " transfers): " << Printable(ReasonText(why))
               << (whileLoading ? "; the earlier program is disabled (enable word 0)\n" : "\n");
    }
    // The text before the token goes through Printable like the line itself, so the caret still
    // stands under the token where Printable changes the width.
    if (io.outTerminal) {
        std::string before;
        const std::string source = LineAround(program, static_cast<size_t>(why.offset), before);
        io.out << Printable(source) << '\n' << CaretLine(Printable(before), why.length) << '\n';
    }
    return kExitFailed;
}

}  // namespace velmo::console
