// Draws a motion record as SVG: one panel per axis that moved, position
// (left scale) and velocity (right scale) against time.
#pragma once

#include "motion_csv.h"

#include <string>

namespace velmo::plot {

// An SVG document; with no axis that moved, a single note saying so.
std::string DrawSvg(const MotionRecord &record, const std::string &title);

}  // namespace velmo::plot
