// velmo plot LOG.csv -o FILE.svg
#include "fd_stream.h"
#include "input_file.h"
#include "interrupt.h"
#include "plot_verb.h"
#include "verbs.h"

#include <chrono>
#include <ctime>
#include <filesystem>
#include <ostream>
#include <system_error>

namespace velmo::console {
namespace {

// When the file was last written, local time: "2027-01-02 20:15"; empty
// when that cannot be told.
std::string WrittenAt(const std::string &path) {
    // With an error code the call does not throw, so a file whose time cannot be read gives an
    // empty text and does not stop the plot.
    std::error_code error;
    const auto written = std::filesystem::last_write_time(path, error);
    if (error) return "";
    // File times have a clock of their own and must be converted to the system clock before
    // to_time_t takes them.
    const std::time_t seconds = std::chrono::system_clock::to_time_t(std::chrono::file_clock::to_sys(written));
    const std::tm *local = std::localtime(&seconds);
    char text[32];
    if (local == nullptr || std::strftime(text, sizeof text, "%Y-%m-%d %H:%M", local) == 0) return "";
    return text;
}

}  // namespace

int PlotVerb(Context &context) {
    Streams &io = context.io;
    const Options &options = context.options;
    if (options.output.empty()) {
        io.err << "velmo plot: no output: -o FILE.svg (or -o - for standard output)\nTry `velmo plot --help`.\n";
        return kExitUsage;
    }
    // The two are compared only when both were given. Equal times are refused as well, since they
    // leave no range.
    if (options.fromGiven && options.toGiven && options.to <= options.from) {
        io.err << "velmo plot: --to must be later than --from\nTry `velmo plot --help`.\n";
        return kExitUsage;
    }
    const std::string &path = options.operands[0];
    InputFile input("plot", path, io.inFd, io.err);
    if (input.fd() < 0) return kExitFailed;
    FdStream in(input.fd());
    // Filled by position, so the values must keep the order of the struct's members.
    const plot::PlotOptions plotOptions{options.output, options.fromGiven, options.toGiven,
                                        options.from,   options.to,        options.axes};
    const int status = plot::Plot(plotOptions, in, input.name(), path == "-" ? "" : WrittenAt(path), io.out, io.err);
    // An interrupt decides the exit status whatever Plot returned.
    return Interrupted() ? kExitInterrupted : status;
}

}  // namespace velmo::console
