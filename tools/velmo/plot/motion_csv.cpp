/*
 * Reads a comma-separated motion log into columns: one vector of times and, for each axis, vectors
 * of positions and velocities. ReadMotionCsv takes the axis names from the header and appends a
 * row only after all its cells have parsed, so the vectors stay equally long even when a bad row
 * ends the reading.
 */
#include "motion_csv.h"

#include <algorithm>
#include <cstdlib>
#include <sstream>

namespace velmo::plot {
namespace {

std::vector<std::string> Cells(const std::string &line) {
    std::vector<std::string> cells;
    std::stringstream s(line);
    std::string cell;
    while (std::getline(s, cell, ',')) cells.push_back(cell);
    // getline yields nothing after a final comma, so the empty last cell is added here: "1,2," has
    // three cells.
    if (!line.empty() && line.back() == ',') cells.emplace_back();
    return cells;
}

bool EndsWith(const std::string &text, const std::string &end) {
    // Strictly longer, so that a bare " pos" without a name does not count.
    return text.size() > end.size() && text.compare(text.size() - end.size(), end.size(), end) == 0;
}

bool Number(const std::string &cell, double &value) {
    char *end = nullptr;
    value = std::strtod(cell.c_str(), &end);
    return !cell.empty() && *end == '\0';
}

}  // namespace

bool AxisTrace::Moved() const {
    // Without samples both iterators are the end, which is tested before either is dereferenced.
    const auto [low, high] = std::minmax_element(position.begin(), position.end());
    return low != position.end() && *low != *high;
}

bool ReadMotionCsv(std::istream &in, MotionRecord &record, std::string &error) {
    record = {};
    std::string line;
    if (!std::getline(in, line)) {
        error = "line 1: no header";
        return false;
    }
    if (!line.empty() && line.back() == '\r') line.pop_back();
    const std::vector<std::string> header = Cells(line);
    // An odd number of columns means the time plus whole pairs, which keeps header[c + 1] below in
    // range.
    if (header.empty() || header[0] != "time s" || header.size() % 2 != 1) {
        error = "line 1: not a motion log header (time s, then NAME pos, NAME vel pairs)";
        return false;
    }
    for (size_t c = 1; c < header.size(); c += 2) {
        // For a cell shorter than four characters the length wraps to a huge value and substr
        // takes the whole cell; EndsWith then refuses it.
        const std::string name = header[c].substr(0, header[c].size() - 4);
        if (!EndsWith(header[c], " pos") || header[c + 1] != name + " vel") {
            error = "line 1: column " + std::to_string(c + 1) + " is not a pos/vel pair";
            return false;
        }
        record.axes.push_back({name, {}, {}});
    }
    for (int number = 2; std::getline(in, line); ++number) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (line.empty()) continue;
        const std::vector<std::string> cells = Cells(line);
        std::vector<double> values(cells.size());
        bool ok = cells.size() == header.size();
        for (size_t c = 0; ok && c < cells.size(); ++c) ok = Number(cells[c], values[c]);
        if (!ok) {
            error = "line " + std::to_string(number) + ": expected " + std::to_string(header.size()) + " numbers";
            return false;
        }
        record.time.push_back(values[0]);
        for (size_t a = 0; a < record.axes.size(); ++a) {
            record.axes[a].position.push_back(values[1 + 2 * a]);
            record.axes[a].velocity.push_back(values[2 + 2 * a]);
        }
    }
    return true;
}

}  // namespace velmo::plot
