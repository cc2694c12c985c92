// The logs the plot reads, one row at a time: the simulator's motion log
// (velmo sim --log) and the rows of velmo watch --csv.
#pragma once

#include <istream>
#include <string>
#include <vector>

namespace velmo::plot {

// One column of values after the time column.
struct Column {
    std::string panel;      // "VV000001 axis 0", "axis 2", or a global parameter's name
    int axis = -1;          // -1: a global parameter
    std::string quantity;   // "position", "pos"
    std::string label;      // "position (counts)", "pos"
    bool velocity = false;  // drawn against the right-hand scale
};

// The largest value a row may hold: beyond any 64-bit parameter value,
// and far inside what the drawing can compute with.
constexpr double kLargestValue = 1e20;
// A longer line is no log: it is refused rather than held in memory.
constexpr size_t kLongestLine = 65536;
// The thinned samples keep every column per pixel column: a bound on them.
constexpr size_t kMostColumns = 1024;

class LogReader {
public:
    explicit LogReader(std::istream &in) : m_in(in) {}

    // Reads the header. A motion log has "time s", then pairs "NAME pos",
    // "NAME vel"; a watch log "time_s", then "NAME[AXIS]" or "NAME".
    bool ReadHeader(std::string &error);
    const std::vector<Column> &Columns() const { return m_columns; }
    // What the header says the log is: "motion log" or "watch log".
    const std::string &Kind() const { return m_kind; }

    // The next row: its time and one value per column. False at the end
    // (with `error` empty) or for a row that is not as many finite numbers
    // as the header has columns, or whose time goes back (`error` "line N: ...").
    bool Next(double &time, std::vector<double> &values, std::string &error);

private:
    bool ReadLine(std::string &line, std::string &error);

    std::istream &m_in;
    // Room for the longest line, its line feed and the terminating zero.
    std::vector<char> m_buffer = std::vector<char>(kLongestLine + 2);
    std::vector<Column> m_columns;
    std::string m_kind;
    int m_line = 0;
    bool m_any = false;
    double m_lastTime = 0;
};

}  // namespace velmo::plot
