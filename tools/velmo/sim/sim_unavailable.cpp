// `velmo sim` where the simulator cannot run (Windows): it serves over a
// Unix-domain socket and stops on POSIX signals.
#include "sim_verb.h"

#include <ostream>

namespace velmo::simulator {

const char kSimHelp[] =
    "usage: velmo sim\n"
    "\n"
    "The simulator is not available on Windows. Programs there reach virtual\n"
    "controllers in their own process (VELMO_VIRTUAL=1).\n";

int RunSim(const std::vector<std::string> &, std::ostream &, std::ostream &err) {
    err << "velmo sim: the simulator is not available on Windows\n";
    return 2;
}

}  // namespace velmo::simulator
