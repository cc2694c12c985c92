// The parameter reference for a host programmer: each dictionary entry
// with its unit and what it does for the machine, then how the common jobs
// are done with them. `velmo params --long` prints it; the build writes it
// to the installed parameters.txt.
#pragma once

#include "dictionary_view.h"

#include <string>
#include <vector>

namespace velmo::console {

// One block per entry, in the order given.
std::string ParamEntries(const std::vector<const ParamView *> &params);

// The common jobs (move and wait, jog, origin, gearing, readings, errors)
// as text command lines.
std::string ParamJobs();

}  // namespace velmo::console
