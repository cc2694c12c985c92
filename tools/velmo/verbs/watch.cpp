// velmo watch NAME[,NAME...] [AXIS...]
#include "dictionary_view.h"
#include "interrupt.h"
#include "lines.h"
#include "result_text.h"
#include "velmodll.h"
#include "verbs.h"
#include "watch_format.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <ostream>

namespace velmo::console {
namespace {

struct Column {
    const ParamView *param;
    int axis;
    std::string title;
};

bool ParseAxis(const std::string &text, int &axis) {
    if (text.size() != 1 || text[0] < '0' || text[0] > '7') return false;
    axis = text[0] - '0';
    return true;
}

// The columns: every name on every axis; a global parameter once.
bool Columns(const std::vector<std::string> &operands, std::vector<Column> &columns, std::ostream &err) {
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
        for (int axis : axes) {
            columns.push_back({param, axis, param->global ? name : name + "[" + std::to_string(axis) + "]"});
            if (param->global) break;
        }
        start = comma + 1;
    }
    return true;
}

}  // namespace

const char kWatchHelp[] =
    "Reads the parameters NAME (several separated by commas, such as\n"
    "pos,curvel,status) on every AXIS (default 0; a global parameter once) on\n"
    "command channel 0, every interval. On a terminal the values are one row\n"
    "of a table refreshed in place; otherwise, and with --csv, each sample is\n"
    "one comma-separated row: the time in seconds since the first sample, then\n"
    "the values. Ctrl-C ends the watch (exit status 130); a failed read ends\n"
    "it with status 1.\n";

int WatchVerb(Context &context) {
    Streams &io = context.io;
    const Options &options = context.options;
    std::vector<Column> columns;
    if (!Columns(options.operands, columns, io.err)) return kExitUsage;
    FT_HANDLE handle = context.Device();
    if (handle == nullptr) return kExitFailed;

    const bool table = io.outTerminal && !options.csv;
    std::string header = table ? "  time" : "time_s";
    for (const Column &column : columns) {
        if (table) {
            char cell[64];
            std::snprintf(cell, sizeof cell, "  %18s", column.title.c_str());
            header += cell;
        } else {
            header += "," + column.title;
        }
    }
    io.out << header << '\n';

    using Clock = std::chrono::steady_clock;
    const Clock::time_point start = Clock::now();
    const auto interval = std::chrono::milliseconds(options.intervalMs);
    for (long sample = 0; options.count == 0 || sample < options.count; ++sample) {
        if (sample > 0) {
            const auto due = start + sample * interval;
            const auto wait = std::chrono::duration_cast<std::chrono::milliseconds>(due - Clock::now()).count();
            if (wait > 0 && !SleepMs(static_cast<int>(wait))) break;
        }
        if (Interrupted()) break;
        const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
        char cell[64];
        std::snprintf(cell, sizeof cell, table ? "%6.1f" : "%.3f", seconds);
        std::string row = cell;
        for (const Column &column : columns) {
            long long value = 0;
            const int32_t code = ReadParameter(handle, *column.param, column.axis, value);
            if (code != RC_OK) {
                if (table) io.out << '\n';
                io.out << "velmo watch: rd " << column.param->name << ' ' << column.axis << ": error "
                       << ResultText(code) << '\n';
                return kExitFailed;
            }
            if (table) {
                std::snprintf(cell, sizeof cell, "  %18s", FormatSample(*column.param, value).c_str());
                row += cell;
            } else {
                row += ',';
                row += std::to_string(value);
            }
        }
        if (table) {
            io.out << '\r' << row << "\x1b[K";
        } else {
            io.out << row << '\n';
        }
        if (!FlushOut(io)) return kExitFailed;
    }
    if (table) io.out << '\n';
    return Interrupted() ? kExitInterrupted : kExitOk;
}

}  // namespace velmo::console
