// `velmo sim`: runs the simulator until SIGINT or SIGTERM.
#pragma once

#include <iosfwd>
#include <string>

namespace velmo::simulator {

struct SimOptions {
    int controllers = 1;        // 1 to 16
    std::string state;          // empty: none
    std::string socket;         // empty: the default
    std::string log;            // empty: none
    bool bridgeTiming = false;  // replies paced as a real bridge paces them
};

// What `velmo sim --help` says after its usage line, with the legend of
// the table's flags; the options follow it.
const char *SimHelp();
int RunSim(const SimOptions &options, std::ostream &out, std::ostream &err);

}  // namespace velmo::simulator
