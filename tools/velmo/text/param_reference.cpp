/*
 * Builds two plain texts for a host programmer out of constant tables, without touching a device.
 * ParamEntries walks the caller's dictionary entries and looks up their names, through Described,
 * in the table that supplies meaning and unit. ParamJobs walks kJobs, a table of titles and steps,
 * and lays it out in aligned columns. Both format rows in a local buffer and append them to the
 * string they return, so nothing is kept between calls.
 */
#include "param_reference.h"

#include "velmo/protocol/params.h"

#include <cstdio>
#include <vector>

namespace velmo::console {
namespace {

// Names are compared exactly, and the first match wins. The result points into kNamedParams, or is
// null for a name that has no row there, so the caller must test it.
const NamedParam *Described(const std::string &name) {
    for (const NamedParam &param : kNamedParams)
        if (param.name == name) return &param;
    return nullptr;
}

// One printed row. With an empty `line` the command column stays blank and `why` continues the
// explanation above; with an empty `why` the command stands alone. Neither may be null, since
// ParamJobs reads the first character of `why` and prints `line` with %s.
struct Step {
    const char *line;  // a text command line, or empty: the row above goes on
    const char *why;
};

// Steps print in vector order, and later ones build on earlier ones: the target is written before
// the mov that starts towards it. kJobs is filled during static initialization, so ParamJobs must
// not be called from a static initializer in another source file.
struct Job {
    const char *title;
    std::vector<Step> steps;
};

// Axis 0 throughout; channel 0 unless a job says 1.
const std::vector<Job> kJobs = {
    {"Set an axis's limits (before the first move)",
     {
         {"wr maxvel 20000 0", "top speed, counts/s"},
         {"wr accel 100000 0", "acceleration, counts/s^2 (full speed in 0.2 s)"},
         {"wr psoftlim 40000 0", "soft limits, counts: on while psoftlim > nsoftlim"},
         {"wr nsoftlim -40000 0", ""},
     }},
    {"Move an axis and wait for it",
     {
         {"wr profile 1 0", "point to point"},
         {"wr tgpos 10000 0", "the target, counts"},
         {"wr mov 1 0", "start; proffin reads 0 from here on"},
         {"rd proffin 0", "repeat until 65535 (0xFFFF): the move is done;"},
         {"", "give up after a time-out of your own"},
         {"rd pos 0", "now 10000"},
     }},
    {"Queue moves on channel 1 that wait for each other",
     {
         {"wr waitfilt ffffh", "compare all 16 bits (global: no axis)"},
         {"wr waitequ ffffh", "... with 0xFFFF"},
         {"wr tgpos 10000 0", "on channel 1: the first move"},
         {"wr mov 1 0", ""},
         {"wt proffin 0", "holds channel 1's queue until axis 0 is done"},
         {"wr tgpos 0 0", "then the way back"},
         {"wr mov 1 0", "(a host that gets RC_COMMAND_FIFO_FULL calls again)"},
     }},
    {"Jog",
     {
         {"wr profile 2 0", "jog"},
         {"wr jog 16 0", "run positive (32: negative) at maxvel x jogscale / 2^31"},
         {"wr jog 0 0", "stop, braking at accel"},
     }},
    {"Search the origin",
     {
         {"wr profile 1 0", "any profile but 3"},
         {"wr homeseq 8000h 0", "bit 15: search in the negative direction"},
         {"wr lowvel 5000 0", "search speed, counts/s"},
         {"wr home 1 0", "start: status bit 0x08 clears"},
         {"rd status 0", "repeat until 0x04 (searching) is clear;"},
         {"", "0x08 set: found, its position is in hmposp"},
         {"rd error 0", "0x10 set: the search hit a travel end, no origin"},
         {"rd hmposp 0", "return to it with a move to this position"},
     }},
    {"Gear axis 1 to axis 0",
     {
         {"wr follow 0 1", "the master axis"},
         {"wr gear &pos 1", "follow the master's pos (address 112)"},
         {"wr ratio 2147483647 1", "1:1 (Q31; 1073741824 is 1:2, negative reverses)"},
         {"wr profile 3 1", "couple: axis 1 now moves with axis 0"},
         {"wr profile 1 1", "uncouple: axis 1 stays where it is"},
     }},
    {"Read the position and the speed",
     {
         {"rd pos 0", "position, counts"},
         {"rd encp 0", "encoder position, counts"},
         {"rd curvel 0", "velocity, counts/s (signed)"},
     }},
    {"Clear errors, stop everything",
     {
         {"rd error 0", "the bits that stopped a motion"},
         {"wr error 0 0", "clear them (they do not block motion)"},
         {"wr emstop 1", "stop every axis at once (global); sets error 0x20"},
     }},
};

}  // namespace

std::string ParamEntries(const std::vector<const ParamView *> &params) {
    std::string text;
    char line[256];
    for (const ParamView *param : params) {
        // snprintf cuts a row at 255 characters, and its line feed would go with the rest, so name
        // and alias must stay short. Meaning and unit are appended directly and have no such
        // limit.
        std::snprintf(line, sizeof line, "%s (%s)  address %d, %s%s, %s\n", param->name.c_str(), param->alias.c_str(),
                      param->address, TypeText(param->type).c_str(), param->readOnly ? ", read-only" : "",
                      param->global ? "global" : "per axis");
        text += line;
        const NamedParam *described = Described(param->name);
        // A missing row and a row with an empty meaning are treated alike, so a row without a
        // description prints the notice and not a blank line.
        if (described == nullptr || described->meaning.empty()) {
            text +=
                "    not described for this controller: the word is stored and read back, its effect on the "
                "machine is not known\n";
        } else {
            text += "    " + std::string(described->meaning) + "\n";
            text += "    unit: " + std::string(described->unit) + "\n";
        }
    }
    return text;
}

std::string ParamJobs() {
    std::string text =
        "Common jobs. Each line is one text command: a VELMO_WRParamStr, VELMO_RDParamStr\n"
        "or VELMO_WTParamStr call, or a word of `velmo exec`. The axis is the last\n"
        "number (0 here); lines go to command channel 0 unless the job says 1.\n";
    char line[256];
    for (const Job &job : kJobs) {
        text += "\n" + std::string(job.title) + "\n";
        for (const Step &step : job.steps) {
            if (*step.why == '\0') {
                std::snprintf(line, sizeof line, "    %s\n", step.line);
            } else {
                // Padding to 22 columns lines the explanations up: "wr ratio 2147483647 1" has 21
                // characters and gets one blank. A longer command is not cut but pushes its
                // explanation to the right.
                std::snprintf(line, sizeof line, "    %-22s %s\n", step.line, step.why);
            }
            text += line;
        }
    }
    return text;
}

}  // namespace velmo::console
