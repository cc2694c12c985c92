// `velmo sim`: runs the simulator until SIGINT or SIGTERM.
#pragma once

#include <iosfwd>
#include <string>

namespace velmo::simulator {

struct SimOptions {
    int controllers = 1;  // 1 to 16
    std::string state;    // empty: none
    std::string socket;   // empty: the default
    std::string log;      // empty: none
};

// What `velmo sim --help` says after its usage line; the options follow it.
extern const char kSimHelp[];
int RunSim(const SimOptions &options, std::ostream &out, std::ostream &err);

}  // namespace velmo::simulator
