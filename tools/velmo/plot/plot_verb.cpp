/*
 * Carries out the plot verb: checks the words, reads the log into a record, has DrawSvg turn it
 * into text and writes that to the output. The log is read in full before the output is opened, so
 * a bad log leaves an existing SVG untouched. Failures put a message on `err` and return 2.
 */
#include "plot_verb.h"

#include "svg_plot.h"

#include <cerrno>
#include <cstring>
#include <fstream>
#include <ostream>

namespace velmo::plot {

const char kPlotHelp[] =
    "usage: velmo plot FILE.csv -o FILE.svg\n"
    "\n"
    "Draws a motion log of velmo sim --log as SVG: one panel per axis that\n"
    "moved, its position and velocity against time.\n";

int RunPlot(const std::vector<std::string> &args, std::ostream &out, std::ostream &err) {
    std::string input, output;
    bool ok = true;
    for (size_t i = 1; i < args.size(); ++i) {
        if (args[i] == "-o") {
            // Once false, `ok` stays false: a missing file name, a second -o or a second input
            // spoils the call.
            ok = ok && i + 1 < args.size() && output.empty();
            if (i + 1 < args.size()) output = args[++i];
        } else {
            ok = ok && input.empty();
            input = args[i];
        }
    }
    if (!ok || input.empty() || output.empty()) {
        err << kPlotHelp;
        return 2;
    }
    std::ifstream in(input);
    if (!in) {
        err << "velmo plot: " << input << ": " << std::strerror(errno) << '\n';
        return 2;
    }
    MotionRecord record;
    std::string error;
    if (!ReadMotionCsv(in, record, error)) {
        err << "velmo plot: " << input << ": " << error << '\n';
        return 2;
    }
    std::ofstream svg(output, std::ios::trunc);
    svg << DrawSvg(record, input);
    // Closing flushes what is still buffered, so the test below also sees a write that fails only
    // then.
    svg.close();
    if (!svg) {
        err << "velmo plot: " << output << ": cannot be written\n";
        return 2;
    }
    size_t moved = 0;
    for (const AxisTrace &axis : record.axes) moved += axis.Moved() ? 1 : 0;
    out << output << ": " << moved << " axis panel(s), " << record.time.size() << " samples\n";
    return 0;
}

}  // namespace velmo::plot
