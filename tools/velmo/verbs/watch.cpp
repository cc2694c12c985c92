// velmo watch NAME[,NAME...] [AXIS...]
#include "dictionary_view.h"
#include "interrupt.h"
#include "lines.h"
#include "result_text.h"
#include "velmodll.h"
#include "verbs.h"
#include "standard_streams.h"
#include "watch_table.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <memory>
#include <ostream>

namespace velmo::console {
namespace {

// Leaves `axis` untouched when the text is refused.
bool ParseAxis(const std::string &text, int &axis) {
    if (text.size() != 1 || text[0] < '0' || text[0] > '7') return false;
    axis = text[0] - '0';
    return true;
}

// The columns: every name on every axis; a global parameter once.
bool Columns(const std::vector<std::string> &operands, std::vector<WatchColumn> &columns, std::ostream &err) {
    // The axes are checked before the names. A repeated axis is kept and gives a repeated column.
    std::vector<int> axes;
    for (size_t i = 1; i < operands.size(); ++i) {
        int axis = 0;
        if (!ParseAxis(operands[i], axis)) {
            err << "velmo watch: axes are 0 to 7, not \"" << operands[i] << "\"\n";
            return false;
        }
        axes.push_back(axis);
    }
    if (axes.empty()) axes.push_back(0);
    const std::string &names = operands[0];
    size_t start = 0;
    // min() turns "not found" into the end of the text, so the last name is handled like the
    // others, and start then passes size() and ends the loop. For "pos,curvel" start goes 0, 4,
    // 11. An empty piece, as after a trailing comma, is looked up as an empty name.
    while (start <= names.size()) {
        const size_t comma = std::min(names.find(',', start), names.size());
        const std::string name = names.substr(start, comma - start);
        const ParamView *param = FindParameter(name);
        if (param == nullptr) {
            const std::string nearest = NearestName(name);
            err << "velmo watch: no parameter '" << name << "'"
                << (nearest.empty() ? "" : " (did you mean " + nearest + "?)") << '\n';
            return false;
        }
        // The order is by name, then by axis: pos,curvel on 0 1 gives pos[0], pos[1], curvel[0],
        // curvel[1]. A global parameter carries the first axis of the list, which is the one
        // passed to its read.
        for (int axis : axes) {
            columns.push_back({param, axis, param->global ? name : name + "[" + std::to_string(axis) + "]"});
            if (param->global) break;
        }
        start = comma + 1;
    }
    return true;
}

}  // namespace

const char *WatchHelp() {
    // Static, so the text is built once and the returned pointer stays valid after the call.
    static const std::string help =
        "Reads the parameters NAME (several separated by commas, such as\n"
        "pos,curvel,status) on every AXIS (default 0; a global parameter once) on\n"
        "command channel 0, every interval. On a terminal the values are a table\n"
        "refreshed in place and fitted to the terminal's width: one row when every\n"
        "column fits, else a row per axis; status and error show their bits as\n"
        "letters too (below). Otherwise, and with --csv, each sample is one\n"
        "comma-separated row: the time in seconds since the first sample, then the\n"
        "values (velmo plot draws them). Ctrl-C ends the watch (exit status 130); a\n"
        "failed read ends it with status 1.\n"
        "\n"
        "The letters of status and error, a dot where the bit is clear:\n" +
        FlagLegend();
    return help.c_str();
}

// Takes one sample per round: wait until it is due, read every column, then print a CSV row or
// redraw the table. A count of 0 runs until an interrupt or a failure.
int WatchVerb(Context &context) {
    Streams &io = context.io;
    const Options &options = context.options;
    std::vector<WatchColumn> columns;
    if (!Columns(options.operands, columns, io.err)) return kExitUsage;
    FT_HANDLE handle = context.Device();
    if (handle == nullptr) return kExitFailed;

    const bool table = io.outTerminal && !options.csv;
    std::unique_ptr<WatchTable> layout;
    size_t drawn = 0;  // rows of the last sample on the screen, the cursor on its last
    if (!table) {
        std::string header = "time_s";
        for (const WatchColumn &column : columns) header += "," + column.title;
        io.out << header << '\n';
    }

    using Clock = std::chrono::steady_clock;
    const Clock::time_point start = Clock::now();
    const auto interval = std::chrono::milliseconds(options.intervalMs);
    // One slot per column in the same order; WatchTable::Rows finds its values by these positions.
    std::vector<long long> values(columns.size());
    for (long sample = 0; options.count == 0 || sample < options.count; ++sample) {
        if (sample > 0) {
            // Due times are counted from the start, not from the previous sample, so the time
            // spent reading does not add up as drift. At 200 ms, sample 3 is due at 600 ms; if
            // sample 2 ended at 450 ms the sleep is 150 ms. Late samples follow without a pause
            // until the schedule is caught up.
            const auto due = start + sample * interval;
            const auto wait = std::chrono::duration_cast<std::chrono::milliseconds>(due - Clock::now()).count();
            if (wait > 0 && !SleepMs(static_cast<int>(wait))) break;
        }
        // A late sample skips SleepMs, so the interrupt has to be tested here as well.
        if (Interrupted()) break;
        // One time stands for the whole row, although the columns are read one after another
        // behind it.
        const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
        for (size_t i = 0; i < columns.size(); ++i) {
            // Nothing is printed until every column has been read, so a failure midway leaves no
            // partial row.
            const int32_t code = ReadParameter(handle, *columns[i].param, columns[i].axis, values[i]);
            if (code != RC_OK) {
                // On standard error, so that the rows stay a clean CSV.
                if (drawn > 0) io.out << '\n' << std::flush;
                io.err << "velmo watch: rd " << columns[i].param->name << ' ' << columns[i].axis << ": error "
                       << ResultText(code) << '\n';
                return kExitFailed;
            }
        }
        if (!table) {
            char cell[32];
            std::snprintf(cell, sizeof cell, "%.3f", seconds);
            std::string row = cell;
            for (long long value : values) row += "," + std::to_string(value);
            io.out << row << '\n';
        } else {
            // A new width (the terminal was resized) draws the table anew below.
            const int width = OutputColumns();
            // A width of 0 keeps the present layout; otherwise it would differ from the 80 that
            // WatchTable puts in its place and force a new table on every sample.
            if (layout == nullptr || (width > 0 && width != layout->Width())) {
                if (drawn > 0) io.out << '\n';
                layout = std::make_unique<WatchTable>(columns, width);
                for (const std::string &line : layout->Header()) io.out << line << '\n';
                drawn = 0;
            }
            const std::vector<std::string> rows = layout->Rows(values, seconds);
            io.out << '\r';
            // The cursor rests on the last row, so three rows need a move up of two. One row needs
            // none, and the sequence must then be left out because terminals take a count of 0 as
            // 1.
            if (drawn > 1) io.out << "\x1b[" << drawn - 1 << 'A';
            // Each row erases what a longer earlier one left behind. The last row gets no newline,
            // which keeps the cursor where the next redraw expects it.
            for (size_t i = 0; i < rows.size(); ++i) io.out << rows[i] << "\x1b[K" << (i + 1 < rows.size() ? "\n" : "");
            drawn = rows.size();
        }
        if (!FlushOut(io)) return kExitFailed;
    }
    // Moves off the table's last row so that whatever prints next does not overwrite it.
    if (drawn > 0) io.out << '\n';
    // Asked again here, so an interrupt during the last counted sample also gives
    // kExitInterrupted.
    return Interrupted() ? kExitInterrupted : kExitOk;
}

}  // namespace velmo::console
