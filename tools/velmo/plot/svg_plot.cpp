/*
 * Builds the SVG of a motion record as one string, with a panel for each axis that moved. DrawSvg
 * works out the picture's height and a time range shared by the panels, then gives each panel its
 * captions, frame, ticks and curves. Position and velocity have scales of their own, left and
 * right of the panel, told apart by colour. SVG paints later elements over earlier ones, so the
 * order of the calls matters.
 */
#include "svg_plot.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace velmo::plot {
namespace {

constexpr double kWidth = 900;
constexpr double kPanelHeight = 220;
constexpr double kTop = 40;  // room for the title
// The side margins hold the labels of the two value scales. The gap has to fit the time labels of
// one panel, 16 below it, and the captions of the next, 8 above that one.
constexpr double kLeft = 80, kRight = 80, kPanelGap = 50, kBottom = 30;
constexpr const char *kPositionColour = "#1f5fa8";
constexpr const char *kVelocityColour = "#d0561b";

struct Range {
    double low = 0, high = 1;
};

Range RangeOf(const std::vector<double> &values) {
    if (values.empty()) return {};
    const auto [low, high] = std::minmax_element(values.begin(), values.end());
    Range r{*low, *high};
    // A constant series has no span, and TickStep and the panel's scaling take the logarithm of
    // the span or divide by it. Widening avoids that and centres the line: 5 gives 4 to 6.
    if (r.high - r.low < 1e-9) {
        r.low -= 1;
        r.high += 1;
    }
    return r;
}

// A step of 1, 2 or 5 times a power of ten giving about `count` ticks.
double TickStep(const Range &r, int count) {
    // Rounds up to the next such step, so there may be fewer ticks than asked for: 0 to 870 with a
    // count of 8 gives rough 108.75 and power 100, and the step is 200.
    const double rough = (r.high - r.low) / count;
    const double power = std::pow(10.0, std::floor(std::log10(rough)));
    for (double m : {1.0, 2.0, 5.0})
        if (m * power >= rough) return m * power;
    return 10 * power;
}

std::string Number(double v) {
    char text[32];
    // Adding steps in floating point can miss zero by a tiny amount; such a tick is labelled 0 and
    // not something like 1e-17.
    std::snprintf(text, sizeof text, "%g", std::abs(v) < 1e-9 ? 0.0 : v);
    return text;
}

// Covers text between tags, which is where Text puts it; quotes are left alone, so the result does
// not suit an attribute value.
std::string Escape(const std::string &text) {
    std::string out;
    for (char c : text) {
        if (c == '<')
            out += "&lt;";
        else if (c == '>')
            out += "&gt;";
        else if (c == '&')
            out += "&amp;";
        else
            out += c;
    }
    return out;
}

struct Panel {
    double x0, y0, width, height;
    Range time;
    // Needs time.high above time.low, which RangeOf sees to.
    double X(double t) const { return x0 + (t - time.low) / (time.high - time.low) * width; }
    // SVG's y grows downwards, so values are measured up from the bottom edge: r.low lands at top
    // + h and r.high at top.
    static double Y(double v, const Range &r, double top, double h) {
        return top + h - (v - r.low) / (r.high - r.low) * h;
    }
};

// `values` is indexed along with `time` and must be at least as long.
void Line(std::string &svg, const Panel &p, const std::vector<double> &time, const std::vector<double> &values,
          const Range &r, const char *colour) {
    svg += "<polyline fill=\"none\" stroke-width=\"1.5\" stroke=\"";
    svg += colour;
    svg += "\" points=\"";
    char point[64];
    for (size_t i = 0; i < time.size(); ++i) {
        std::snprintf(point, sizeof point, "%.1f,%.1f ", p.X(time[i]), Panel::Y(values[i], r, p.y0, p.height));
        svg += point;
    }
    svg += "\"/>\n";
}

void Text(std::string &svg, double x, double y, const char *anchor, const std::string &text,
          const char *colour = "#222") {
    // Only the numbers, anchor and colour go through the fixed buffer; the text itself may be of
    // any length and is appended as a string.
    char head[160];
    std::snprintf(head, sizeof head, "<text x=\"%.1f\" y=\"%.1f\" text-anchor=\"%s\" fill=\"%s\">", x, y, anchor,
                  colour);
    svg += head + Escape(text) + "</text>\n";
}

// Tick labels of one value scale, beside the panel.
void Scale(std::string &svg, const Panel &p, const Range &range, const char *colour, double x, const char *anchor) {
    const double step = TickStep(range, 4);
    // Starts at the first multiple of the step inside the range: from -130 with a step of 100 that
    // is -100. The small allowance keeps a last tick that rounding has pushed just past the top.
    for (double v = std::ceil(range.low / step) * step; v <= range.high + 1e-9; v += step)
        Text(svg, x, Panel::Y(v, range, p.y0, p.height) + 4, anchor, Number(v), colour);
}

void Axes(std::string &svg, const Panel &p, const Range &position, const Range &velocity) {
    char rect[160];
    std::snprintf(rect, sizeof rect,
                  "<rect x=\"%.1f\" y=\"%.1f\" width=\"%.1f\" height=\"%.1f\" fill=\"#fff\" stroke=\"#888\"/>\n", p.x0,
                  p.y0, p.width, p.height);
    // The white fill would hide whatever was drawn inside the panel before it, so the frame comes
    // ahead of grid lines and curves.
    svg += rect;
    const double timeStep = TickStep(p.time, 8);
    for (double t = std::ceil(p.time.low / timeStep) * timeStep; t <= p.time.high + 1e-9; t += timeStep) {
        char tick[160];
        std::snprintf(tick, sizeof tick, "<line x1=\"%.1f\" y1=\"%.1f\" x2=\"%.1f\" y2=\"%.1f\" stroke=\"#ddd\"/>\n",
                      p.X(t), p.y0, p.X(t), p.y0 + p.height);
        svg += tick;
        Text(svg, p.X(t), p.y0 + p.height + 16, "middle", Number(t));
    }
    Scale(svg, p, position, kPositionColour, p.x0 - 6, "end");
    Scale(svg, p, velocity, kVelocityColour, p.x0 + p.width + 6, "start");
}

}  // namespace

std::string DrawSvg(const MotionRecord &record, const std::string &title) {
    std::vector<const AxisTrace *> moved;
    for (const AxisTrace &axis : record.axes)
        if (axis.Moved()) moved.push_back(&axis);
    // Counts at least one panel, so that the "no axis moved" text has room; the height is then 40
    // + 270 + 30 = 340.
    const double panels = double(std::max<size_t>(moved.size(), 1));
    const double height = kTop + panels * (kPanelHeight + kPanelGap) + kBottom;
    std::string svg;
    char head[256];
    std::snprintf(head, sizeof head,
                  "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"%.0f\" height=\"%.0f\" "
                  "font-family=\"sans-serif\" font-size=\"12\">\n<rect width=\"100%%\" height=\"100%%\" "
                  "fill=\"#f7f7f7\"/>\n",
                  kWidth, height);
    svg += head;
    Text(svg, kWidth / 2, 24, "middle", title);
    if (moved.empty()) {
        Text(svg, kWidth / 2, kTop + kPanelHeight / 2, "middle", "no axis moved");
        return svg + "</svg>\n";
    }
    // Time counts from the simulator's start, so the axis starts at 0.
    Range time = RangeOf(record.time);
    time.low = std::min(time.low, 0.0);
    for (size_t i = 0; i < moved.size(); ++i) {
        const AxisTrace &axis = *moved[i];
        // The extra 20 leaves room for the captions above the frame: the first panel starts at y =
        // 60, the second at 330.
        const Panel p{kLeft, kTop + double(i) * (kPanelHeight + kPanelGap) + 20, kWidth - kLeft - kRight, kPanelHeight,
                      time};
        const Range position = RangeOf(axis.position);
        const Range velocity = RangeOf(axis.velocity);
        Text(svg, p.x0, p.y0 - 8, "start", axis.name);
        Text(svg, p.x0 + p.width / 2, p.y0 - 8, "middle", "position (counts)", kPositionColour);
        Text(svg, p.x0 + p.width, p.y0 - 8, "end", "velocity (counts/s)", kVelocityColour);
        Axes(svg, p, position, velocity);
        // Velocity is drawn first, so the position curve stays on top where the two cross.
        Line(svg, p, record.time, axis.velocity, velocity, kVelocityColour);
        Line(svg, p, record.time, axis.position, position, kPositionColour);
    }
    Text(svg, kWidth / 2, height - 8, "middle", "time (s)");
    return svg + "</svg>\n";
}

}  // namespace velmo::plot
