// `velmo plot LOG.csv -o FILE.svg`: draws a motion log of the simulator or
// the rows of velmo watch --csv.
#pragma once

#include <iosfwd>
#include <string>
#include <vector>

namespace velmo::plot {

struct PlotOptions {
    std::string output;  // "-": standard output
    bool fromGiven = false, toGiven = false;
    double from = 0, to = 0;  // seconds
    std::vector<int> axes;    // empty: every axis that moved
};

extern const char kPlotHelp[];

// Draws the log read from `in`, named `name` in messages (the drawing
// names the file without its folder) and last written
// at `when` (local time as text; empty: unknown). 0, or 1 after a message
// on `err` for a log that cannot be read or a drawing that cannot be
// written.
int Plot(const PlotOptions &options, std::istream &in, const std::string &name, const std::string &when,
         std::ostream &out, std::ostream &err);

}  // namespace velmo::plot
