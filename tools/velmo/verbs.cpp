/*
 * Holds the console's table of verbs and the lookups over it. Verbs builds the table, FindVerb
 * searches it by name, and VerbHelp turns one row into a full help text. A row ties a verb's name
 * and texts to its option mask, operand limits and function, so a new verb needs a row here.
 */
#include "verbs.h"

#include "plot_verb.h"
#include "sim_verb.h"

namespace velmo::console {

const std::vector<Verb> &Verbs() {
    constexpr unsigned kDev = kOptDevice | kOptTrace;
    // Built once, on the first call, which is also when WatchHelp and SimHelp run; the rows then
    // stay in place, so pointers from FindVerb remain valid. After the help text come the option
    // mask and the least and most operands: event takes 1 to 2, while -1 goes with an open list
    // such as exec's LINE... .
    static const std::vector<Verb> verbs = {
        {"list", "list", "the devices: index, description, serial number", kListHelp, 0, 0, 0, ListVerb, false},
        {"exec", "exec [-d DEVICE] [-c 0|1] LINE...", "send wr, rd, wt and LD lines", kExecHelp, kDev | kOptChannel, 1,
         -1, ExecVerb, false},
        {"run", "run [-d DEVICE] [-c 0|1] FILE", "send a console script, line by line (- for standard input)", kRunHelp,
         kDev | kOptChannel, 1, 1, RunVerb, true},
        {"event", "event [-d DEVICE] [-c 0|1] FILE [CHANNEL]", "load an event program (EV ... ENDEV)", kEventHelp,
         kDev | kOptChannel, 1, 2, EventVerb, true},
        {"shell", "shell [-d DEVICE] [-c 0|1]", "an interactive session on one device", kShellHelp, kDev | kOptChannel,
         0, 0, ShellVerb, false},
        {"watch", "watch [-d DEVICE] [-i MS] [-n N] [--csv] NAME[,NAME...] [AXIS...]",
         "a live table of parameters read on channel 0", WatchHelp(), kDev | kOptInterval | kOptCsv | kOptCount, 1, -1,
         WatchVerb, true},
        {"wait", "wait [-d DEVICE] [-m MASK] [-t S] [-i MS] NAME AXIS VALUE", "wait until (value & MASK) == VALUE",
         kWaitHelp, kDev | kOptMask | kOptTimeout | kOptInterval, 3, 3, WaitVerb, true},
        {"params", "params [--long] [PATTERN]", "the parameter dictionary: a table, or the reference", kParamsHelp,
         kOptLong, 0, 1, ParamsVerb, true},
        {"flash", "flash [-d DEVICE] id|erase|write FILE", "the serial flash: signature, chip erase, program a file",
         kFlashHelp, kDev, 1, 2, FlashVerb, true},
        {"sim", "sim [--controllers N] [--state FILE] [--socket PATH] [--log FILE.csv] [--bridge-timing]",
         "run virtual controllers for every program of this user", simulator::SimHelp(),
         kOptControllers | kOptState | kOptSocket | kOptLog | kOptBridgeTiming, 0, 0, SimVerb, false},
        {"plot", "plot [--from S] [--to S] [--axes LIST] LOG.csv -o FILE.svg",
         "draw a motion log or velmo watch --csv rows as SVG", plot::kPlotHelp, kOptOutput | kOptWindow | kOptAxes, 1,
         1, PlotVerb, false},
    };
    return verbs;
}

// The match is exact and case-sensitive. The result is null when no verb has the name, so the
// caller must test it.
const Verb *FindVerb(const std::string &name) {
    for (const Verb &verb : Verbs()) {
        if (name == verb.name) return &verb;
    }
    return nullptr;
}

std::string VerbHelp(const Verb &verb) {
    // A help text such as kEventHelp ends in a line feed, so the one before "Options:" leaves a
    // blank line between them.
    return std::string("Usage: velmo ") + verb.synopsis + "\n\n" + verb.help + "\nOptions:\n" +
           OptionHelp(verb.options) +
           "\nExit status: 0 success, 1 a failure at run time, 2 a usage error, 130 Ctrl-C\n"
           "(see `velmo --help`).\n";
}

}  // namespace velmo::console
