// `velmo sim` on Windows: the simulator serves over Unix domain sockets,
// which this build does not have.
#include "sim_verb.h"

#include <ostream>

namespace velmo::simulator {

const char kSimHelp[] =
    "usage: velmo sim [--controllers N] [--state FILE] [--socket PATH] [--log FILE.csv]\n"
    "\n"
    "Runs virtual controllers for every program of this user. This build has\n"
    "no simulator: it runs on Linux.\n";

int RunSim(const std::vector<std::string> &, std::ostream &, std::ostream &err) {
    err << "velmo sim: this build has no simulator (it runs on Linux)\n";
    return 2;
}

}  // namespace velmo::simulator
