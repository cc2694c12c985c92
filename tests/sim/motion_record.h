// A small motion log read whole into memory, for tests that look at every
// sample the simulator logged.
#pragma once

#include "motion_csv.h"

#include <algorithm>
#include <istream>
#include <string>
#include <vector>

namespace velmo::plot {

// Reads a motion log through LogReader and splits each row's alternating position and velocity
// values into one trace per axis, so the sample at index i of each trace belongs to time[i].
struct AxisTrace {
    std::string name;  // "VV000001 axis 0"
    std::vector<double> position;
    std::vector<double> velocity;
    bool Moved() const {
        const auto [low, high] = std::minmax_element(position.begin(), position.end());
        // With no samples both iterators are end(), which is tested before either is dereferenced.
        return low != position.end() && *low != *high;
    }
};

struct MotionRecord {
    std::vector<double> time;  // seconds
    std::vector<AxisTrace> axes;
};

inline bool ReadMotionCsv(std::istream &in, MotionRecord &record, std::string &error) {
    record = {};
    LogReader reader(in);
    if (!reader.ReadHeader(error)) return false;
    const std::vector<Column> &columns = reader.Columns();
    // Takes the panel of each even column as an axis name: four columns give two axes, from
    // columns 0 and 2.
    for (size_t c = 0; c < columns.size(); c += 2) record.axes.push_back({columns[c].panel, {}, {}});
    double time = 0;
    std::vector<double> values;
    while (reader.Next(time, values, error)) {
        record.time.push_back(time);
        for (size_t a = 0; a < record.axes.size(); ++a) {
            record.axes[a].position.push_back(values[2 * a]);
            record.axes[a].velocity.push_back(values[2 * a + 1]);
        }
    }
    // Next() also stops at the end of the log, so only the error text tells a failure.
    return error.empty();
}

}  // namespace velmo::plot
