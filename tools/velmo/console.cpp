// Dispatch of the verbs: --help, --version, options, the device and the trace.
#include "console.h"

#include "devices.h"
#include "interrupt.h"
#include "trace.h"
#include "velmodll_version.h"

#include <ostream>
#include <memory>

namespace velmo::console {
namespace {

// Turns a command line into one verb's run and its exit status. Run() answers --version and help
// itself, finds the verb and passes the remaining words to RunVerb(), which parses options, checks
// operands and calls the verb. The device is opened only when the verb asks for it, and Run() owns
// it until the verb is done. Output is flushed before the status is returned, so a failed write
// can turn success into kExitUsage.
const char kOverviewHead[] =
    "Usage: velmo VERB [OPTION]... [OPERAND]...\n"
    "  or:  velmo --help | --version\n"
    "Talk to motion controllers through the velmodll library: list them, send\n"
    "text command lines, console scripts and event programs, work in an\n"
    "interactive shell, watch parameters and wait for them, trace the USB\n"
    "traffic and program the serial flash.\n"
    "\n"
    "Verbs:\n";

const char kOverviewTail[] =
    "\n"
    "Options of the verbs that use a device:\n"
    "  -d, --device=DEVICE   the device: its index in `velmo list` (digits) or its\n"
    "                        description; default the first device\n"
    "      --trace           print every USB transfer, decoded, on standard error\n"
    "  -h, --help            the help of the verb\n"
    "      --version         the versions of the console and of the library\n"
    "\n"
    "Exit status:\n"
    "  0    everything succeeded\n"
    "  1    a failure at run time: a device that cannot be opened, a file that\n"
    "       cannot be read or written, output that cannot be written, a line,\n"
    "       program, flash page or wait that failed or timed out\n"
    "  2    a usage error: an unknown verb or option, a bad option value, an\n"
    "       operand missing or too many; nothing was done\n"
    "  130  stopped by Ctrl-C (after the step in flight and the summary)\n"
    "\n"
    "Run `velmo VERB --help` (or `velmo help VERB`) for the options of one verb.\n";

const char kVersion[] =
    "velmo " VELMODLL_VERSION_STRING
    "\n"
    "The console of the velmodll motion controller library, built with velmodll " VELMODLL_VERSION_STRING ".\n";

const char kHelpHelp[] =
    "Usage: velmo help [VERB]\n"
    "  or:  velmo --help [VERB]\n"
    "\n"
    "Prints the overview of the verbs, or with VERB the help of that verb (the\n"
    "same as velmo VERB --help).\n";

bool IsHelp(const std::string &word) { return word == "--help" || word == "-h"; }

}  // namespace

// Builds the verb list from Verbs(), so a new verb appears without editing the text. The help line
// is added by hand because Run() handles that word before it looks up a verb.
std::string Overview() {
    std::string text = kOverviewHead;
    for (const Verb &verb : Verbs()) {
        std::string line = std::string("  ") + verb.name;
        // Pads to the column where the briefs start: "  list" gets four spaces. It would also cut
        // a longer line, so a name needs at most 7 characters to keep a gap before its brief.
        line.resize(10, ' ');
        text += line + verb.brief + "\n";
    }
    return text + "  help    this overview, or with a VERB its help\n" + kOverviewTail;
}

int CallVerb(const Verb &verb, const std::vector<std::string> &words, Streams &io, const DeviceSource &device,
             bool inShell) {
    Context context{{}, io, {}};
    // In the shell the device is the session's.
    const unsigned allowed = inShell ? verb.options & ~kOptDevice : verb.options;
    if (!ParseOptions(verb.name, allowed, words, context.options, io.err)) {
        io.err << "Try `velmo " << verb.name << " --help`.\n";
        return kExitUsage;
    }
    if (context.options.help) {
        io.out << VerbHelp(verb);
        return FlushOut(io) ? kExitOk : kExitFailed;
    }
    const int operands = static_cast<int>(context.options.operands.size());
    if (operands < verb.minOperands || (verb.maxOperands >= 0 && operands > verb.maxOperands)) {
        io.err << "velmo " << verb.name << ": "
               << (operands < verb.minOperands ? "missing operand" : "too many operands") << "\nUsage: velmo "
               << verb.synopsis << "\nTry `velmo " << verb.name << " --help`.\n";
        return kExitUsage;
    }
    context.device = [&context, &device] { return device(context.options.device); };
    TraceScope trace(context.options.trace, io.err, io.errTerminal);
    const int status = verb.run(context);
    // Output that could not be written outweighs a failed line; Ctrl-C stays Ctrl-C.
    return FlushOut(io) || status == kExitInterrupted ? status : kExitFailed;
}

int Run(const std::vector<std::string> &args, Streams &io) {
    if (args.empty()) {
        io.err << Overview();
        return kExitUsage;
    }
    if (args[0] == "--version") {
        io.out << kVersion;
        return FlushOut(io) ? kExitOk : kExitFailed;
    }
    if (IsHelp(args[0]) || args[0] == "help") {
        if (args.size() > 2) {
            io.err << "velmo help: too many operands\nUsage: velmo help [VERB]\n";
            return kExitUsage;
        }
        const Verb *verb = args.size() > 1 ? FindVerb(args[1]) : nullptr;
        const bool helpOfHelp = args.size() > 1 && IsHelp(args[1]);
        if (args.size() > 1 && verb == nullptr && !helpOfHelp) {
            io.err << "velmo help: no verb \"" << args[1] << "\"\nTry `velmo --help`.\n";
            return kExitUsage;
        }
        io.out << (helpOfHelp ? kHelpHelp : verb == nullptr ? Overview() : VerbHelp(*verb));
        return FlushOut(io) ? kExitOk : kExitFailed;
    }
    const Verb *verb = FindVerb(args[0]);
    if (verb == nullptr) {
        io.err << "velmo: unknown verb \"" << args[0] << "\"\nTry `velmo --help`.\n";
        return kExitUsage;
    }
    const std::vector<std::string> words(args.begin() + 1, args.end());
    std::unique_ptr<OpenedDevice> device;
    auto open = [&device, &io](const std::string &choice) {
        if (device == nullptr) device = std::make_unique<OpenedDevice>(choice, io.err);
        return device->Get();
    };
    return CallVerb(*verb, words, io, open, false);
}

int Run(const std::vector<std::string> &args, std::ostream &out, std::ostream &err) {
    Streams io{out, err};
    return Run(args, io);
}

}  // namespace velmo::console
