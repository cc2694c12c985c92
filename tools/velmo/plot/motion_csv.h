// The simulator's motion log (velmo sim --log) as the plot reads it.
#pragma once

#include <istream>
#include <string>
#include <vector>

namespace velmo::plot {

struct AxisTrace {
    std::string name;  // "VV000001 axis 0"
    std::vector<double> position;
    std::vector<double> velocity;
    bool Moved() const;
};

struct MotionRecord {
    std::vector<double> time;  // seconds
    std::vector<AxisTrace> axes;
};

// False with `error` ("line N: ...") for a log that does not have the
// columns "time s", then pairs "NAME pos", "NAME vel", or a row that is not
// as many numbers as the header has columns.
bool ReadMotionCsv(std::istream &in, MotionRecord &record, std::string &error);

}  // namespace velmo::plot
