/*
 * Turns the text of a log into column descriptions and then into rows of checked numbers, one line
 * at a time through one fixed buffer. ReadHeader has to run before Next: the first cell selects
 * the kind of log, and the columns it stores tell Next how many cells a row must have. Both read
 * through ReadLine, which counts the lines for the messages. From ReadLine and Next, false with an
 * empty error means the end of the input, false with a text a refusal.
 */
#include "motion_csv.h"

#include <cmath>
#include <cstdlib>

namespace velmo::plot {
namespace {

// An empty line gives one empty cell, and a trailing comma a last empty one. The result therefore
// has at least one cell, which lets ReadHeader look at header[0] unchecked.
std::vector<std::string> Cells(const std::string &line) {
    std::vector<std::string> cells;
    size_t start = 0;
    for (;;) {
        const size_t comma = line.find(',', start);
        cells.push_back(line.substr(start, comma - start));
        if (comma == std::string::npos) return cells;
        start = comma + 1;
    }
}

// The text must be longer than the ending: " pos" alone does not pass, and WatchColumns has to
// test for a bare "vel" itself.
bool EndsWith(const std::string &text, const std::string &end) {
    return text.size() > end.size() && text.compare(text.size() - end.size(), end.size(), end) == 0;
}

enum class Cell { Number, NotANumber, NotFinite, TooLarge };

// The whole cell must be consumed: "1.5x" stops strtod at the x and is refused. An empty cell
// needs its own test, because there strtod stops at the terminating zero as after a good number.
// Overflow such as "1e999" comes back infinite, so it counts as NotFinite, not TooLarge.
Cell Number(const std::string &cell, double &value) {
    char *end = nullptr;
    value = std::strtod(cell.c_str(), &end);
    if (cell.empty() || *end != '\0') return Cell::NotANumber;
    if (!std::isfinite(value)) return Cell::NotFinite;
    return std::fabs(value) > kLargestValue ? Cell::TooLarge : Cell::Number;
}

// "time s", then "NAME pos", "NAME vel" pairs: the simulator's log.
bool MotionColumns(const std::vector<std::string> &header, std::vector<Column> &columns, std::string &error) {
    // The time plus whole pairs makes an odd count, which also keeps header[c + 1] in range below.
    if (header.size() % 2 != 1) {
        error = "line 1: not a motion log header (time s, then NAME pos, NAME vel pairs)";
        return false;
    }
    for (size_t c = 1; c < header.size(); c += 2) {
        // For a title under four characters the subtraction wraps and substr takes all of it; the
        // EndsWith test then refuses the title.
        const std::string name = header[c].substr(0, header[c].size() - 4);
        if (!EndsWith(header[c], " pos") || header[c + 1] != name + " vel") {
            error = "line 1: column " + std::to_string(c + 1) + " is not a pos/vel pair";
            return false;
        }
        // "SERIAL axis N"
        const size_t digit = name.size() - 1;
        // In "VV000001 axis 0" the digit is at 14 and "axis " is compared at 9. Requiring more
        // than 6 characters keeps digit - 5 from wrapping. Other names are accepted with axis -1.
        const int axis =
            name.size() > 6 && name.compare(digit - 5, 5, "axis ") == 0 && name[digit] >= '0' && name[digit] <= '7'
                ? name[digit] - '0'
                : -1;
        columns.push_back({name, axis, "position", "position (counts)", false});
        columns.push_back({name, axis, "velocity", "velocity (counts/s)", true});
    }
    return true;
}

// "time_s", then "NAME[AXIS]" or "NAME" (a global parameter): velmo watch.
bool WatchColumns(const std::vector<std::string> &header, std::vector<Column> &columns, std::string &error) {
    for (size_t c = 1; c < header.size(); ++c) {
        const std::string &title = header[c];
        const size_t open = title.find('[');
        const bool axisGiven = open != std::string::npos;
        // "curpos[2]" has its bracket at 6 and a size of 9, so exactly one digit and the closing
        // bracket follow.
        const bool ok = axisGiven ? open > 0 && title.size() == open + 3 && title[open + 1] >= '0' &&
                                        title[open + 1] <= '7' && title[open + 2] == ']'
                                  : !title.empty();
        if (!ok) {
            error = "line 1: column " + std::to_string(c + 1) + " is not NAME or NAME[AXIS]";
            return false;
        }
        const std::string name = title.substr(0, open);
        // Speeds (curvel, maxvel, ...) share the right-hand scale.
        const bool velocity = EndsWith(name, "vel") || name == "vel";
        if (axisGiven) {
            const int axis = title[open + 1] - '0';
            // Parameters of one axis get the same panel name, which is what GroupPanels joins them
            // by.
            columns.push_back({"axis " + std::to_string(axis), axis, name, name, velocity});
        } else {
            columns.push_back({name, -1, name, name, velocity});
        }
    }
    return true;
}

}  // namespace

bool LogReader::ReadLine(std::string &line, std::string &error) {
    m_in.getline(m_buffer.data(), std::streamsize(m_buffer.size()));
    const std::streamsize got = m_in.gcount();
    if (m_in.bad()) {
        error = "cannot be read after line " + std::to_string(m_line);
        return false;
    }
    // An end right after the last line feed also sets the fail bit, so it must be recognised
    // before that bit is taken for a line too long.
    if (got == 0 && m_in.eof()) return false;
    ++m_line;
    if (m_in.fail()) {
        error = "line " + std::to_string(m_line) + ": longer than " + std::to_string(kLongestLine) + " characters";
        return false;
    }
    // Without the end of the file, getline took the line feed too.
    line.assign(m_buffer.data(), size_t(got) - (m_in.eof() ? 0 : 1));
    if (!line.empty() && line.back() == '\r') line.pop_back();
    return true;
}

bool LogReader::ReadHeader(std::string &error) {
    error.clear();
    m_columns.clear();
    std::string line;
    if (!ReadLine(line, error)) {
        if (error.empty()) error = "line 1: no header";
        return false;
    }
    const std::vector<std::string> header = Cells(line);
    if (header.size() > kMostColumns + 1) {
        error = "line 1: more than " + std::to_string(kMostColumns) + " columns after the time";
        return false;
    }
    if (header[0] == "time s") {
        m_kind = "motion log";
        return MotionColumns(header, m_columns, error);
    }
    if (header[0] == "time_s") {
        m_kind = "watch log";
        return WatchColumns(header, m_columns, error);
    }
    error =
        "line 1: not a log header: a motion log (velmo sim --log) starts with \"time s\", "
        "velmo watch --csv with \"time_s\"";
    return false;
}

bool LogReader::Next(double &time, std::vector<double> &values, std::string &error) {
    error.clear();
    std::string line;
    // Blank lines are skipped but still counted, so the numbers in messages match the file.
    do {
        if (!ReadLine(line, error)) return false;
    } while (line.empty());
    const std::vector<std::string> cells = Cells(line);
    const std::string where = "line " + std::to_string(m_line) + ": ";
    if (cells.size() != m_columns.size() + 1) {
        error = where + "expected " + std::to_string(m_columns.size() + 1) + " numbers";
        return false;
    }
    values.resize(m_columns.size());
    for (size_t c = 0; c < cells.size(); ++c) {
        // Cells are stored as they are parsed: after a refusal `time` and `values` may hold part
        // of the bad row.
        double &value = c == 0 ? time : values[c - 1];
        switch (Number(cells[c], value)) {
        case Cell::Number: break;
        case Cell::NotANumber: error = where + "expected " + std::to_string(cells.size()) + " numbers"; return false;
        case Cell::NotFinite: error = where + "\"" + cells[c] + "\" is not a finite number"; return false;
        case Cell::TooLarge: error = where + "\"" + cells[c] + "\" is out of range"; return false;
        }
    }
    // Equal times pass. The first row has nothing to be compared with, so a log may begin below
    // zero.
    if (m_any && time < m_lastTime) {
        error = where + "the time goes back (" + cells[0] + " after the row above)";
        return false;
    }
    m_any = true;
    m_lastTime = time;
    return true;
}

}  // namespace velmo::plot
