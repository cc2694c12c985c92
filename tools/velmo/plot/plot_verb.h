// `velmo plot FILE.csv -o FILE.svg`: draws a simulator motion log.
#pragma once

#include <iosfwd>
#include <string>
#include <vector>

namespace velmo::plot {

extern const char kPlotHelp[];
// `args` starts with the verb.
int RunPlot(const std::vector<std::string> &args, std::ostream &out, std::ostream &err);

}  // namespace velmo::plot
