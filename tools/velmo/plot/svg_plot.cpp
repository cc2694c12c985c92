/*
 * Builds the drawing by appending SVG elements to one string that is passed down from DrawSvg.
 * GroupPanels and Changes serve the caller beforehand, to form the panels and choose among them.
 * DrawSvg then stacks one Frame per panel, and DrawPanel fits a grid to the value ranges in its
 * own copy of the Frame before anything is placed by value. SVG paints later elements over earlier
 * ones, so the order of the calls is also the layering: background, grid lines, then curves.
 */
#include "svg_plot.h"

#include "scales.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

namespace velmo::plot {
namespace {

constexpr double kWidth = 900;
constexpr double kLeft = 80, kRight = 80;
// The plot area is 900 - 80 - 80 = 740 wide. The caller sizes the thinning from kPixelColumns, so
// a change to the width or the margins must change that constant too.
static_assert(kWidth - kLeft - kRight == double(kPixelColumns));
constexpr double kTop = 64;  // room for the title and the subtitle
constexpr double kPanelHeight = 220, kPanelGap = 54, kBottom = 34;
// Room inside a panel above its highest grid line and under its lowest,
// so that no curve runs along the frame.
constexpr double kHeadroom = 10;
constexpr const char *kLeftColours[] = {"#1f5fa8", "#2a9d3f", "#7b3294", "#4d4d4d"};
constexpr const char *kRightColours[] = {"#d0561b", "#b8860b", "#c51b7d", "#8c564b"};

// Tick times are reached by repeated addition, so zero can arrive as a tiny remainder or as minus
// zero; both are printed as "0".
std::string Number(double v) {
    char text[32];
    std::snprintf(text, sizeof text, "%g", std::fabs(v) < 1e-12 ? 0.0 : v);
    return text;
}

std::string Escape(const std::string &text) {
    std::string out;
    for (char c : text) {
        if (c == '<') {
            out += "&lt;";
        } else if (c == '>') {
            out += "&gt;";
        } else if (c == '&') {
            out += "&amp;";
        } else if (c == '"') {
            // The cast matters where char is signed: the bytes of UTF-8 text would be negative
            // there and be dropped as control characters.
            out += "&quot;";
        } else if (static_cast<unsigned char>(c) >= 0x20 || c == '\t') {
            out += c;  // control characters are not allowed in XML
        }
    }
    return out;
}

// Only `text` is escaped. `extra` goes into the tag as it stands and brings its own leading space.
// The tag must fit 200 bytes, so names from the log belong in `text`, which has no limit.
void Text(std::string &svg, double x, double y, const char *anchor, const std::string &text,
          const char *colour = "#222", const char *extra = "") {
    char head[200];
    std::snprintf(head, sizeof head, "<text x=\"%.1f\" y=\"%.1f\" text-anchor=\"%s\" fill=\"%s\"%s>", x, y, anchor,
                  colour, extra);
    svg += head + Escape(text) + "</text>\n";
}

void HorizontalLine(std::string &svg, double x1, double x2, double y, const char *colour) {
    char line[160];
    std::snprintf(line, sizeof line, "<line x1=\"%.1f\" y1=\"%.1f\" x2=\"%.1f\" y2=\"%.1f\" stroke=\"%s\"/>\n", x1, y,
                  x2, y, colour);
    svg += line;
}

// Turns times and values into SVG coordinates, where y grows downwards. `to` must differ from
// `from`, and the grid needs at least one step, or the divisions fail.
struct Frame {
    double x0, y0, width, height;
    double from, to;
    Grid grid;
    double X(double t) const { return x0 + (t - from) / (to - from) * width; }
    // The y of a value on a scale of `step` per grid step.
    double Y(double v, double step) const {
        // With one step below zero, three above and a step of 10, the range is -10 to 30. In a
        // panel 220 high, inner is 200, so 0 lies at y0 + 160 and 30 at y0 + 10. Only v / step
        // matters, which is why GridY can use a step of 1 for both scales.
        const double low = -grid.below * step, high = grid.above * step;
        const double inner = height - 2 * kHeadroom;
        return y0 + kHeadroom + inner - (v - low) / (high - low) * inner;
    }
    // The y of grid line `i`, counted from the bottom.
    double GridY(int i) const { return Y(i - grid.below, 1); }
};

// Each scale counts its own curves in panel order, and the fifth takes the first colour again. The
// legend, the scale labels and the curves all ask here, so their colours agree.
const char *ColourOf(const std::vector<Column> &columns, const Panel &panel, size_t column) {
    size_t left = 0, right = 0;
    for (size_t c : panel.columns) {
        const bool velocity = columns[c].velocity;
        if (c == column) return velocity ? kRightColours[right % 4] : kLeftColours[left % 4];
        ++(velocity ? right : left);
    }
    return "#000";
}

// One column's line: per bucket its values in the order they came, at
// the times of the bucket's first and last sample.
void Curve(std::string &svg, const Frame &f, const Thinned &samples, size_t column, double step, const char *colour) {
    svg += "<polyline fill=\"none\" stroke-width=\"1.5\" stroke-linejoin=\"round\" stroke=\"";
    svg += colour;
    svg += "\" points=\"";
    char point[64], last[64] = "";
    auto add = [&](double t, double v) {
        // Points are compared after rounding to a tenth, so samples that fall on the same spot add
        // nothing to the file.
        std::snprintf(point, sizeof point, "%.1f,%.1f ", f.X(t), f.Y(v, step));
        if (std::strcmp(point, last) == 0) return;
        svg += point;
        std::memcpy(last, point, sizeof point);
    };
    for (size_t b = 0; b < samples.Buckets(); ++b) {
        const Thinned::Bucket &bucket = samples.BucketAt(b);
        // An empty bucket adds no point: the line runs straight across a gap in time.
        if (bucket.samples == 0) continue;
        const Thinned::Extent &e = samples.At(b, column);
        // A bucket from 2.0 to 2.4 s whose lowest value -3 came before its highest 7 gives (2.0,
        // -3) and (2.4, 7). With one sample both points are the same, and the second is dropped.
        add(bucket.first, e.minFirst ? e.min : e.max);
        add(bucket.last, e.minFirst ? e.max : e.min);
    }
    svg += "\"/>\n";
}

// The panel's name on the left; on the right each curve's label in its
// colour, the speeds' last. Each label is a text of its own, laid out from
// an estimate of its width, which every SVG renderer places alike.
void Legend(std::string &svg, const std::vector<Column> &columns, const Panel &panel, const Frame &f) {
    constexpr double kCharWidth = 6.6, kGap = 18;
    Text(svg, f.x0, f.y0 - 8, "start", panel.name, "#222", " font-weight=\"bold\"");
    // Labels are anchored at their right end and placed from right to left, hence the reversed
    // loop: read from the left they are in column order. "velocity (counts/s)" has 19 characters,
    // so the next label ends 19 * 6.6 + 18 = 143.4 further left.
    double right = f.x0 + f.width;
    for (bool velocity : {true, false}) {
        for (auto c = panel.columns.rbegin(); c != panel.columns.rend(); ++c) {
            if (columns[*c].velocity != velocity) continue;
            Text(svg, right, f.y0 - 8, "end", columns[*c].label, ColourOf(columns, panel, *c));
            right -= double(columns[*c].label.size()) * kCharWidth + kGap;
        }
    }
}

// The scale labels are in the curve's colour when the scale has one curve.
const char *ScaleColour(const std::vector<Column> &columns, const Panel &panel, bool velocity) {
    const char *colour = nullptr;
    size_t count = 0;
    for (size_t c : panel.columns) {
        if (columns[c].velocity != velocity) continue;
        colour = ColourOf(columns, panel, c);
        ++count;
    }
    return count == 1 ? colour : "#222";
}

void DrawPanel(std::string &svg, const std::vector<Column> &columns, const Thinned &samples, const Panel &panel,
               Frame f) {
    // A scale without curves stays not present: AlignScales then ignores it and it gets no labels.
    Span spans[2];  // left, right
    for (size_t c : panel.columns) {
        const Thinned::Extent e = samples.Overall(c);
        Span &span = spans[columns[c].velocity ? 1 : 0];
        span.low = span.present ? std::min(span.low, e.min) : e.min;
        span.high = span.present ? std::max(span.high, e.max) : e.max;
        span.present = true;
    }
    f.grid = AlignScales(spans[0], spans[1]);
    char rect[200];
    std::snprintf(rect, sizeof rect,
                  "<rect x=\"%.1f\" y=\"%.1f\" width=\"%.1f\" height=\"%.1f\" fill=\"#fff\" stroke=\"#888\"/>\n", f.x0,
                  f.y0, f.width, f.height);
    svg += rect;
    Legend(svg, columns, panel, f);

    const double timeStep = TickStep(f.to - f.from, 8);
    // From 3 to 63 the step is 10 (60 / 8 = 7.5, rounded up), and the ticks run from 10 to 60. The
    // small allowance keeps a last tick that rounding has pushed just past the end.
    for (double t = std::ceil(f.from / timeStep) * timeStep; t <= f.to + timeStep * 1e-9; t += timeStep) {
        char line[160];
        std::snprintf(line, sizeof line, "<line x1=\"%.1f\" y1=\"%.1f\" x2=\"%.1f\" y2=\"%.1f\" stroke=\"#e4e4e4\"/>\n",
                      f.X(t), f.y0, f.X(t), f.y0 + f.height);
        svg += line;
        Text(svg, f.X(t), f.y0 + f.height + 16, "middle", Number(t));
    }
    for (int i = 0; i <= f.grid.Steps(); ++i) {
        const double y = f.GridY(i);
        HorizontalLine(svg, f.x0, f.x0 + f.width, y, i == f.grid.below ? "#9a9a9a" : "#e4e4e4");
        // Both scales count from the shared zero line: with one step below it, a leftStep of 500
        // and a rightStep of 20, the lowest line reads -500 and -20.
        const int steps = i - f.grid.below;
        if (spans[0].present)
            Text(svg, f.x0 - 6, y + 4, "end", Number(steps * f.grid.leftStep), ScaleColour(columns, panel, false));
        if (spans[1].present)
            Text(svg, f.x0 + f.width + 6, y + 4, "start", Number(steps * f.grid.rightStep),
                 ScaleColour(columns, panel, true));
    }
    // Speeds under positions: the position is what the eye follows.
    for (bool velocity : {true, false})
        for (size_t c : panel.columns)
            if (columns[c].velocity == velocity)
                Curve(svg, f, samples, c, velocity ? f.grid.rightStep : f.grid.leftStep, ColourOf(columns, panel, c));
}

}  // namespace

// Panels come in the order of their first column, and the columns of one panel need not be
// neighbours.
std::vector<Panel> GroupPanels(const std::vector<Column> &columns) {
    std::vector<Panel> panels;
    for (size_t c = 0; c < columns.size(); ++c) {
        auto found =
            std::find_if(panels.begin(), panels.end(), [&](const Panel &p) { return p.name == columns[c].panel; });
        if (found == panels.end()) {
            panels.push_back({columns[c].panel, columns[c].axis, {}});
            // The push_back may have moved the elements, so the iterator is taken anew.
            found = panels.end() - 1;
        }
        found->columns.push_back(c);
    }
    return panels;
}

// Looks at the kept samples alone, and a constant value is no change: an axis resting at 500 with
// speed 0 is left out.
bool Changes(const Panel &panel, const Thinned &samples) {
    return std::any_of(panel.columns.begin(), panel.columns.end(), [&](size_t c) {
        const Thinned::Extent e = samples.Overall(c);
        return e.min != e.max;
    });
}

std::string DrawSvg(const std::vector<Column> &columns, const Thinned &samples, const std::vector<Panel> &panels,
                    const Drawing &drawing) {
    const double count = double(std::max<size_t>(panels.size(), 1));
    // One panel gives 64 + 274 + 34 = 372: its frame spans 84 to 304, the tick labels stand at 320
    // and the time caption at 362. An empty drawing keeps the room of one panel for its note.
    const double height = kTop + count * (kPanelHeight + kPanelGap) + kBottom;
    std::string svg;
    char head[300];
    std::snprintf(head, sizeof head,
                  "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"%.0f\" height=\"%.0f\" "
                  "font-family=\"sans-serif\" font-size=\"12\">\n<rect width=\"100%%\" height=\"100%%\" "
                  "fill=\"#f7f7f7\"/>\n",
                  kWidth, height);
    svg += head;
    Text(svg, kWidth / 2, 24, "middle", drawing.title, "#222", " font-size=\"15\" font-weight=\"bold\"");
    Text(svg, kWidth / 2, 42, "middle", drawing.subtitle, "#666");
    if (panels.empty()) {
        Text(svg, kWidth / 2, kTop + kPanelHeight / 2, "middle", drawing.note);
        return svg + "</svg>\n";
    }
    for (size_t i = 0; i < panels.size(); ++i) {
        const Frame f{kLeft,
                      kTop + double(i) * (kPanelHeight + kPanelGap) + 20,
                      kWidth - kLeft - kRight,
                      kPanelHeight,
                      drawing.from,
                      drawing.to,
                      {}};
        DrawPanel(svg, columns, samples, panels[i], f);
    }
    Text(svg, kWidth / 2, height - 10, "middle", "time (s)");
    return svg + "</svg>\n";
}

}  // namespace velmo::plot
