// velmo exec LINE...
#include "interrupt.h"
#include "lines.h"
#include "refusal_report.h"
#include "velmodll.h"
#include "verbs.h"

#include <ostream>

namespace velmo::console {

const char kExecHelp[] =
    "Sends each LINE (one shell word each, so quote it) through the library:\n"
    "  wr NAME VALUE [AXIS]           write a parameter (VALUE: 100, -5, 1Fh or &NAME)\n"
    "  rd NAME [AXIS]                 read a parameter; prints it in decimal and hex\n"
    "  wt NAME [AXIS]                 trigger, always on command channel 1\n"
    "  LD NAME COUNT VALUE... [AXIS]  load a run of parameters in one block\n"
    "AXIS is 0 to 7 (default 0). Every line is sent, also after a failure; each\n"
    "failure prints its result code, the code's name and what it means, and for\n"
    "a refused line the library's reason with its column (\"column 4: curvel is\n"
    "read-only\"; on a terminal a caret marks the token). A value that\n"
    "does not fit its parameter is refused here, although the library would\n"
    "keep its low bits. Ctrl-C stops before the next line (exit status 130).\n";

// The status is sticky: one failed line makes it kExitFailed and later successes do not reset it.
// An interrupt returns 130 instead, whatever failed before.
int ExecVerb(Context &context) {
    FT_HANDLE handle = context.Device();
    if (handle == nullptr) return kExitFailed;
    int status = kExitOk;
    for (const std::string &line : context.options.operands) {
        if (Interrupted()) return kExitInterrupted;
        const LineOutcome outcome = ExecuteLine(handle, line, context.options.channel);
        context.io.out << Printable(line) << "  " << Printable(outcome.report) << '\n';
        // The line is printed from the first column, so the caret's indent is just the printable
        // text before the token; RunVerb has to add its prefix.
        if (context.io.outTerminal && outcome.why.kind != language::RefusalKind::None) {
            const std::string before = line.substr(0, static_cast<size_t>(outcome.why.offset));
            context.io.out << CaretLine(Printable(before), outcome.why.length) << '\n';
        }
        // Flushing after each line puts its result out before the next line is sent. When the
        // output can no longer be written, the remaining lines are not sent.
        if (!FlushOut(context.io)) return kExitFailed;
        if (outcome.code != RC_OK) status = kExitFailed;
    }
    return status;
}

}  // namespace velmo::console
