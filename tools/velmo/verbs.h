// The console's verbs: one table row each, so that adding a verb is one
// line here plus its source file.
#pragma once

#include "streams.h"
#include "options.h"
#include "velmo_d2xx.h"

#include <functional>
#include <string>
#include <vector>

namespace velmo::console {

// Exit statuses of the console.
constexpr int kExitOk = 0;
// A failure at run time: a device that cannot be opened, a file that cannot
// be read or written, a refused line, a failed page or wait.
constexpr int kExitFailed = 1;
constexpr int kExitUsage = 2;  // the command line: a verb, option or operand the console does not take

// What a verb works with: its options, its streams and the device, which
// is opened at the first Device() call (in the shell: the session's device).
struct Context {
    Options options;
    Streams &io;
    std::function<FT_HANDLE()> device;

    FT_HANDLE Device() const { return device(); }
};

struct Verb {
    const char *name;
    const char *synopsis;  // "exec [-d DEVICE] [-c 0|1] LINE..."
    const char *brief;     // one line for the overview
    const char *help;      // what the verb does, after its usage line
    unsigned options;      // OptionBit values
    int minOperands;
    int maxOperands;  // -1: any number
    int (*run)(Context &);
    bool inShell;  // may be used as a line of `velmo shell`
};

const std::vector<Verb> &Verbs();
const Verb *FindVerb(const std::string &name);

// The full help of a verb: usage, text and options.
std::string VerbHelp(const Verb &verb);

// The verbs, one source file each.
int ListVerb(Context &);
int ExecVerb(Context &);
int RunVerb(Context &);
int EventVerb(Context &);
int ParamsVerb(Context &);
int WatchVerb(Context &);
int WaitVerb(Context &);
int FlashVerb(Context &);
int ShellVerb(Context &);
int SimVerb(Context &);
int PlotVerb(Context &);

extern const char kListHelp[], kExecHelp[], kRunHelp[], kEventHelp[], kParamsHelp[], kWaitHelp[], kFlashHelp[],
    kShellHelp[];
// With the legend of the flag letters, built from their table.
const char *WatchHelp();

}  // namespace velmo::console
