// `velmo sim`: runs the simulator until SIGINT or SIGTERM.
#pragma once

#include <iosfwd>
#include <string>
#include <vector>

namespace velmo::simulator {

extern const char kSimHelp[];
// `args` starts with the verb.
int RunSim(const std::vector<std::string> &args, std::ostream &out, std::ostream &err);

}  // namespace velmo::simulator
