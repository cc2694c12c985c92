// Draws a thinned log as SVG: one panel per axis (or global parameter),
// positions against the left scale and speeds against the right one, both
// against time, on one grid whose zero is the same for both scales.
#pragma once

#include "motion_csv.h"
#include "thinning.h"

#include <string>
#include <vector>

namespace velmo::plot {

// The width of a panel's drawing area, in pixels: what thinning keeps.
constexpr size_t kPixelColumns = 740;

struct Panel {
    std::string name;
    int axis = -1;
    std::vector<size_t> columns;  // indexes into the log's columns
};

// The log's columns grouped by panel, in their order.
std::vector<Panel> GroupPanels(const std::vector<Column> &columns);

// Whether any column of the panel changes.
bool Changes(const Panel &panel, const Thinned &samples);

struct Drawing {
    std::string title;        // what is drawn
    std::string subtitle;     // when, and from what
    double from = 0, to = 1;  // the time window, in seconds
    std::string note;         // shown instead of panels when there are none
};

std::string DrawSvg(const std::vector<Column> &columns, const Thinned &samples, const std::vector<Panel> &panels,
                    const Drawing &drawing);

}  // namespace velmo::plot
