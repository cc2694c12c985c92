// `velmo plot`: both kinds of log read back row by row, the samples thinned
// in bounded memory, the scales' common zero, and the drawing.
#include "motion_csv.h"
#include "plot_verb.h"
#include "scales.h"
#include "svg_plot.h"
#include "thinning.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <unistd.h>

namespace velmo::plot {
namespace {

// Checks the plotting from the log text to the finished SVG. The log tests collect LogReader's
// rows through ReadAll, while the thinning and scale tests drive Thinned and AlignScales directly.
// The drawing tests send CSV text, often built by MotionLog from the Tour motion, through PlotText
// and search the SVG as plain text with Count and Polylines. The file tests do the same with a
// real output path in a directory of their own. Expected sample counts and line numbers follow
// from the rows that each test writes.
size_t Count(const std::string &text, const std::string &what) {
    size_t n = 0;
    for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
    return n;
}

// The x,y pairs of every polyline in an SVG, one list per line.
std::vector<std::vector<std::pair<double, double>>> Polylines(const std::string &svg) {
    std::vector<std::vector<std::pair<double, double>>> lines;
    for (size_t at = svg.find("points=\""); at != std::string::npos; at = svg.find("points=\"", at + 1)) {
        // The eight characters skipped are the attribute name, the equals sign and the opening
        // quote; the length stops just before the closing quote.
        std::istringstream points(svg.substr(at + 8, svg.find('"', at + 8) - at - 8));
        lines.emplace_back();
        double x = 0, y = 0;
        // Takes up the separator inside a pair, so that the extraction below can go on to y; the
        // spaces between pairs are skipped by the stream itself.
        char comma = 0;
        while (points >> x >> comma >> y) lines.back().push_back({x, y});
    }
    return lines;
}

struct Rows {
    std::vector<double> time;
    std::vector<std::vector<double>> values;
};

// Reads a whole log; `error` is what the reader stopped at.
Rows ReadAll(const std::string &text, std::vector<Column> &columns, std::string &error) {
    std::istringstream in(text);
    LogReader reader(in);
    Rows rows;
    // A refused header leaves `columns` as the caller passed it and gives no rows, so the caller
    // has to look at `error` first.
    if (!reader.ReadHeader(error)) return rows;
    columns = reader.Columns();
    double time = 0;
    std::vector<double> values;
    while (reader.Next(time, values, error)) {
        rows.time.push_back(time);
        rows.values.push_back(values);
    }
    // Rows read before a bad one are returned too; an empty `error` is what marks a log read to
    // its end.
    return rows;
}

TEST(PlotLog, ReadsTheSimulatorsMotionLog) {
    std::vector<Column> columns;
    std::string error;
    // The text mixes a \r\n ending, a blank line and a last row without a newline. None of them
    // may add, lose or spoil a sample, so exactly three times are expected.
    const Rows rows = ReadAll(
        "time s,VV000001 axis 0 pos,VV000001 axis 0 vel,VV000001 axis 1 pos,VV000001 axis 1 vel\n"
        "0.000,0,0,7,0\n"
        "0.010,10,2000,7,0\r\n"
        "\n"
        "0.020,-30,-4000,7,0",
        columns, error);
    EXPECT_EQ(error, "");
    ASSERT_EQ(columns.size(), 4u);
    EXPECT_EQ(columns[0].panel, "VV000001 axis 0");
    EXPECT_EQ(columns[0].axis, 0);
    EXPECT_FALSE(columns[0].velocity);
    EXPECT_TRUE(columns[1].velocity);
    EXPECT_EQ(columns[3].panel, "VV000001 axis 1");
    EXPECT_EQ(columns[3].axis, 1);
    EXPECT_EQ(rows.time, (std::vector<double>{0, 0.01, 0.02}));
    EXPECT_EQ(rows.values.back(), (std::vector<double>{-30, -4000, 7, 0}));
}

TEST(PlotLog, ReadsTheRowsOfVelmoWatch) {
    std::vector<Column> columns;
    std::string error;
    const Rows rows =
        ReadAll("time_s,pos[0],pos[2],curvel[0],status[2],naxis\n0.000,1,2,3,4,3\n0.200,5,6,7,8,3\n", columns, error);
    EXPECT_EQ(error, "");
    struct Expected {
        const char *panel;
        int axis;
        const char *label;
        bool velocity;
    };
    // A name with an index goes to the panel of that axis, whatever its quantity. A name without
    // one, such as naxis, becomes its own panel with axis -1. Of these labels only curvel counts
    // as a velocity.
    const Expected expected[] = {{"axis 0", 0, "pos", false},
                                 {"axis 2", 2, "pos", false},
                                 {"axis 0", 0, "curvel", true},
                                 {"axis 2", 2, "status", false},
                                 {"naxis", -1, "naxis", false}};
    ASSERT_EQ(columns.size(), std::size(expected));
    for (size_t c = 0; c < columns.size(); ++c) {
        EXPECT_EQ(columns[c].panel, expected[c].panel) << c;
        EXPECT_EQ(columns[c].axis, expected[c].axis) << c;
        EXPECT_EQ(columns[c].label, expected[c].label) << c;
        EXPECT_EQ(columns[c].velocity, expected[c].velocity) << c;
    }
    EXPECT_EQ(rows.values.back(), (std::vector<double>{5, 6, 7, 8, 3}));
    const std::vector<Panel> panels = GroupPanels(columns);
    ASSERT_EQ(panels.size(), 3u);
    // Grouping follows the panel and not the column order: pos[0] and curvel[0] are columns 0 and
    // 2, pos[2] and status[2] are 1 and 3, and naxis makes the third panel.
    EXPECT_EQ(panels[0].columns, (std::vector<size_t>{0, 2}));
    EXPECT_EQ(panels[1].columns, (std::vector<size_t>{1, 3}));
}

TEST(PlotLog, RefusesWhatItCannotDrawWithTheLineNumber) {
    const std::string motion = "time s,a axis 0 pos,a axis 0 vel\n";
    std::string wide = "time_s";
    // The loop includes c == kMostColumns, so the header gets exactly one column more than the
    // limit.
    for (size_t c = 0; c <= kMostColumns; ++c) wide += ",p";
    struct Case {
        const char *name;
        std::string text;
        std::string error;
    };
    const Case cases[] = {
        {"empty", "", "line 1: no header"},
        {"no time column", "t,a pos,a vel\n",
         "line 1: not a log header: a motion log (velmo sim --log) starts with \"time s\", velmo watch --csv with "
         "\"time_s\""},
        {"a pos without its vel", "time s,a pos\n",
         "line 1: not a motion log header (time s, then NAME pos, NAME vel pairs)"},
        {"pairs of two axes crossed", "time s,a pos,b vel\n", "line 1: column 2 is not a pos/vel pair"},
        {"a watch column of axis 8", "time_s,pos[8]\n", "line 1: column 2 is not NAME or NAME[AXIS]"},
        {"a watch column without a name", "time_s,pos[0],\n", "line 1: column 3 is not NAME or NAME[AXIS]"},
        {"too many columns", wide + "\n", "line 1: more than 1024 columns after the time"},
        {"a short row", motion + "0,1,2\n0.01,1\n", "line 3: expected 3 numbers"},
        {"a word for a number", motion + "0,1,fast\n", "line 2: expected 3 numbers"},
        {"an empty cell", motion + "0,1,\n", "line 2: expected 3 numbers"},
        {"nan", motion + "0,0,0\n\n0.01,nan,0\n", "line 4: \"nan\" is not a finite number"},
        {"inf", motion + "0,0,-inf\n", "line 2: \"-inf\" is not a finite number"},
        {"beyond a double", motion + "0,1e400,0\n", "line 2: \"1e400\" is not a finite number"},
        {"1e308", motion + "0,0,0\n0.01,1e308,0\n", "line 3: \"1e308\" is out of range"},
        {"a time of nan", motion + "nan,0,0\n", "line 2: \"nan\" is not a finite number"},
        {"the time going back", motion + "0.02,0,0\n0.01,0,0\n",
         "line 3: the time goes back (0.01 after the row above)"},
        {"a line longer than a log's", motion + "0,0," + std::string(kLongestLine, '1') + "\n",
         "line 2: longer than 65536 characters"},
    };
    for (const Case &c : cases) {
        std::vector<Column> columns;
        std::string error;
        ReadAll(c.text, columns, error);
        // The whole message is compared, so a change to the reader's wording, quoting or line
        // counting has to be made in the table too.
        EXPECT_EQ(error, c.error) << c.name;
    }
}

// ------------------------------------------------------------ thinning

TEST(PlotThinning, KeepsEveryBucketsExtremesInBoundedMemory) {
    constexpr size_t kLimit = 100;
    Thinned thinned(0, 2, kLimit);
    // A sawtooth with a one-sample spike far from its range, and a second
    // column that falls.
    std::vector<double> time, a, b;
    for (int i = 0; i < 200000; ++i) {
        time.push_back(i * 0.001);
        // The values repeat 0 to 96 except for sample 123457, which alone holds 1e6. Thinning that
        // kept only some samples, or averaged them, would lose it.
        a.push_back(i == 123457 ? 1e6 : i % 97);
        b.push_back(-i);
        thinned.Add(time.back(), {a.back(), b.back()});
        // Checked after each sample and not just at the end, because the bound on memory has to
        // hold while a log is still being read.
        ASSERT_LE(thinned.Buckets(), kLimit) << "sample " << i;
    }
    EXPECT_EQ(thinned.Samples(), time.size());
    EXPECT_GT(thinned.Buckets(), kLimit / 2) << "the width doubles only when it must";
    // `next` is the index of the first raw sample that no bucket has accounted for yet; each
    // bucket moves it on by its own sample count.
    size_t next = 0, seen = 0;
    for (size_t bucket = 0; bucket < thinned.Buckets(); ++bucket) {
        const Thinned::Bucket &bk = thinned.BucketAt(bucket);
        // An empty bucket has no first or last time to compare, and it takes no raw samples.
        if (bk.samples == 0) continue;
        // This is an ASSERT because once the buckets and the raw samples are out of step, the
        // comparisons below would look at the wrong samples.
        ASSERT_EQ(time[next], bk.first) << "buckets hold consecutive samples, in order";
        double low = a[next], high = a[next];
        for (size_t i = next; i < next + bk.samples; ++i) {
            low = std::min(low, a[i]);
            high = std::max(high, a[i]);
        }
        EXPECT_EQ(time[next + bk.samples - 1], bk.last);
        EXPECT_EQ(thinned.At(bucket, 0).min, low) << "bucket " << bucket;
        EXPECT_EQ(thinned.At(bucket, 0).max, high) << "bucket " << bucket;
        EXPECT_FALSE(thinned.At(bucket, 1).minFirst) << "the falling column's maximum comes first";
        next += bk.samples;
        ++seen;
    }
    // The counts of all buckets add up to the whole input, so no sample was dropped or counted
    // twice.
    EXPECT_EQ(next, time.size());
    EXPECT_GT(seen, 0u);
    EXPECT_EQ(thinned.Overall(0).max, 1e6) << "one sample's spike survives";
    EXPECT_EQ(thinned.Overall(1).min, -199999);
}

TEST(PlotThinning, TellsWhichExtremeCameFirst) {
    Thinned thinned(0, 1, 10);
    // All samples carry the same time and so share bucket 0, where only the order of arrival can
    // decide. Here the maximum 9 is the second sample and the minimum 1 the third.
    for (double v : {5.0, 9.0, 1.0, 4.0}) thinned.Add(0, {v});
    EXPECT_FALSE(thinned.At(0, 0).minFirst) << "9 before 1";
    Thinned rising(0, 1, 10);
    for (double v : {5.0, 1.0, 9.0, 4.0}) rising.Add(0, {v});
    EXPECT_TRUE(rising.At(0, 0).minFirst) << "1 before 9";
}

// ------------------------------------------------------------ scales

TEST(PlotScales, BothScalesShareTheirZeroAndFitTheirData) {
    struct Case {
        const char *name;
        Span left, right;
    };
    const Case cases[] = {
        {"positive positions, speeds both ways", {0, 5000, true}, {-4000, 4000, true}},
        {"negative positions, positive speeds", {-20000, 0, true}, {0, 12000, true}},
        {"both ways on both", {-300, 12000, true}, {-25000, 8000, true}},
        {"a still axis", {0, 0, true}, {0, 0, true}},
        {"positions only", {-7, 3, true}, {}},
        {"speeds only", {}, {100, 250, true}},
        {"small values", {0.001, 0.004, true}, {-0.5, 0, true}},
    };
    for (const Case &c : cases) {
        // One grid serves both sides: the step counts below and above zero are shared, and only
        // the step size differs between left and right. That is what puts both zeros on the same
        // line.
        const Grid grid = AlignScales(c.left, c.right);
        EXPECT_GE(grid.Steps(), 4) << c.name;
        EXPECT_LE(grid.Steps(), 6) << c.name;
        for (const auto &[span, step] : {std::pair{c.left, grid.leftStep}, std::pair{c.right, grid.rightStep}}) {
            // A side without data has no scale to check.
            if (!span.present) continue;
            // Zero belongs to the range even when the data stays away from it: speeds of 100 to
            // 250 still need a grid that starts at or below 0.
            EXPECT_LE(-grid.below * step, std::min(span.low, 0.0)) << c.name;
            EXPECT_GE(grid.above * step, std::max(span.high, 0.0)) << c.name;
            // A step of 1, 2 or 5 times a power of ten.
            const double mantissa = step / std::pow(10.0, std::floor(std::log10(step) + 1e-9));
            // For a step of 2000 the logarithm is about 3.3, its floor 3 and the mantissa 2. The
            // 1e-9 added above keeps an exact power of ten from being rounded down to the exponent
            // below.
            EXPECT_TRUE(std::fabs(mantissa - 1) < 1e-6 || std::fabs(mantissa - 2) < 1e-6 ||
                        std::fabs(mantissa - 5) < 1e-6)
                << c.name << ": " << step;
            // A still axis at zero has no extent, so it could never fill any part of a grid.
            if (span.high > span.low) {
                // Guards against steps that are too coarse: data from 0 to 5000 fills five steps
                // of 1000 completely, but only 0.2 of five steps of 5000, which would fail.
                EXPECT_GE((std::max(span.high, 0.0) - std::min(span.low, 0.0)) / (step * grid.Steps()), 0.4)
                    << c.name << ": the data fills the grid";
            }
        }
    }
    const Grid oneWay = AlignScales({0, 5000, true}, {0, 3000, true});
    EXPECT_EQ(oneWay.below, 0) << "no grid steps under zero for values that never go there";
}

// ------------------------------------------------------------ the drawing

struct Drawn {
    int status;
    // With "-" as the output the SVG goes to `out` and the summary line to `err`; with a file name
    // the summary goes to `out`. Error messages are expected in `err` either way.
    std::string out, err;
};

// Runs the whole verb in memory. The log's name and its written time are fixed here, so tests can
// compare subtitles and error messages word for word.
Drawn PlotText(const std::string &csv, PlotOptions options = {}) {
    if (options.output.empty()) options.output = "-";
    std::istringstream in(csv);
    std::ostringstream out, err;
    const int status = Plot(options, in, "test.csv", "2027-01-02 20:15", out, err);
    return {status, out.str(), err.str()};
}

std::string MotionLog(int axes, int rows, double (*position)(int axis, double t)) {
    std::string csv = "time s";
    for (int a = 0; a < axes; ++a)
        csv += ",VV000001 axis " + std::to_string(a) + " pos,VV000001 axis " + std::to_string(a) + " vel";
    csv += '\n';
    char cell[64];
    for (int r = 0; r < rows; ++r) {
        const double t = r * 0.01;
        std::snprintf(cell, sizeof cell, "%.4f", t);
        csv += cell;
        for (int a = 0; a < axes; ++a) {
            // The velocity is the step to the next row divided by the 0.01 s between rows, hence
            // the factor 100. Axis 1 at 5000 * t moves 50 in a row, which is written as 5000.
            std::snprintf(cell, sizeof cell, ",%.0f,%.0f", position(a, t),
                          (position(a, t + 0.01) - position(a, t)) * 100);
            csv += cell;
        }
        csv += '\n';
    }
    return csv;
}

// Axis 1 moves from 0 to 5000 and back, axis 3 to -2000; the others stand.
double Tour(int axis, double t) {
    if (axis == 1) return t < 1 ? 5000 * t : t < 2 ? 5000 * (2 - t) : 0;
    if (axis == 3) return t < 1.5 ? -2000 * t / 1.5 : -2000;
    return 17;
}

TEST(PlotDrawing, OnePanelPerAxisThatMovedWithItsCurvesInsideTheFrame) {
    const Drawn drawn = PlotText(MotionLog(4, 300, Tour));
    ASSERT_EQ(drawn.status, 0) << drawn.err;
    // Axes 0 and 2 stand at 17 throughout. A constant position does not count as movement, even
    // when it is not zero, so two panels remain.
    EXPECT_EQ(drawn.err, "standard output: 2 axis panel(s), 300 samples\n");
    const std::string &svg = drawn.out;
    // Searching backwards from position 0 can only match at the very start, so this means "begins
    // with".
    EXPECT_EQ(svg.rfind("<svg ", 0), 0u);
    // The brackets around the name match a complete text element, so the title, which names the
    // axes in another form, is not counted.
    EXPECT_EQ(Count(svg, ">VV000001 axis 1<"), 1u);
    EXPECT_EQ(Count(svg, ">VV000001 axis 3<"), 1u);
    EXPECT_EQ(Count(svg, ">VV000001 axis 0<"), 0u);
    // The title says what: the axes and the quantities; the subtitle when.
    EXPECT_NE(svg.find(">VV000001 axes 1, 3: position and velocity</text>"), std::string::npos) << svg;
    // The last of the 300 rows is at 2.99 s, which one decimal shows as 3.0.
    EXPECT_NE(svg.find(">motion log from test.csv, written 2027-01-02 20:15; 0.0 s to 3.0 s, 300 samples</text>"),
              std::string::npos);
    const auto lines = Polylines(svg);
    ASSERT_EQ(lines.size(), 4u) << "velocity and position of the two axes";
    // Panels' frames: x 80 to 820; the first from y 84 to 304, the second
    // from 358 to 578. No curve touches a frame: there is room above and below.
    for (size_t i = 0; i < lines.size(); ++i) {
        // The first two lines belong to the panel of axis 1 and the next two to that of axis 3; in
        // each pair the velocity is drawn before the position.
        const double top = i < 2 ? 84 : 358;
        ASSERT_FALSE(lines[i].empty());
        for (const auto &[x, y] : lines[i]) {
            EXPECT_GE(x, 80) << i;
            EXPECT_LE(x, 820) << i;
            // A frame is 220 high and y grows downwards, so these two checks keep at least 9 units
            // free at the top and at the bottom.
            EXPECT_GE(y, top + 9) << i;
            EXPECT_LE(y, top + 220 - 9) << i;
        }
    }
    // The position of axis 1 starts at zero, and zero is where the speed's
    // zero is: the zero lines of both scales are one line.
    const double positionZero = lines[1].front().second;
    const double speedAtRest = lines[0].back().second;
    EXPECT_DOUBLE_EQ(positionZero, speedAtRest);
    // std::to_string writes six decimals; cutting two characters from the point on keeps one, so
    // 194.000000 becomes 194.0, the form the SVG uses.
    EXPECT_NE(svg.find("y1=\"" + std::to_string(positionZero).substr(0, std::to_string(positionZero).find('.') + 2) +
                       "\" x2=\"820.0\" y2=\"" +
                       std::to_string(positionZero).substr(0, std::to_string(positionZero).find('.') + 2) +
                       "\" stroke=\"#9a9a9a\""),
              std::string::npos)
        << "a darker zero line at y " << positionZero;
    // A grid has at least four steps and so at least five lines in each panel. One of them is the
    // darker zero line, which leaves four light ones in each of the two panels.
    EXPECT_GE(Count(svg, "stroke=\"#e4e4e4\""), 8u) << "grid lines across the panels";
}

TEST(PlotDrawing, ALongLogIsThinnedToTheWidth) {
    // 60 000 rows of velmo watch: ten minutes at 100 a second, a sawtooth
    // of 6000 counts with a tooth every 0.7 s.
    std::string csv = "time_s,pos[0]\n";
    // The integer division holds each level for ten rows: rows 0 to 9 give 0, rows 60 to 69 give
    // 6000, and row 70 starts again at 0.
    for (int r = 0; r < 60000; ++r) csv += std::to_string(r * 0.01) + "," + std::to_string(1000 * (r / 10 % 7)) + "\n";
    const Drawn drawn = PlotText(csv);
    ASSERT_EQ(drawn.status, 0) << drawn.err;
    EXPECT_LT(drawn.out.size(), csv.size() / 10);
    const auto lines = Polylines(drawn.out);
    ASSERT_EQ(lines.size(), 1u);
    // The bound depends on the width of the drawing and not on the length of the log: at most four
    // points for each pixel column.
    EXPECT_LE(lines[0].size(), 4 * kPixelColumns);
    // Every pixel column still reaches the teeth's top and foot.
    const auto [low, high] = std::minmax_element(lines[0].begin(), lines[0].end(),
                                                 [](const auto &a, const auto &b) { return a.second < b.second; });
    size_t tops = 0, feet = 0;
    for (const auto &point : lines[0]) {
        // The smallest y is the highest point on the page, so `low` marks the top of the teeth and
        // `high` their foot. Exact comparison works because equal values are drawn at equal y.
        tops += point.second == low->second ? 1 : 0;
        feet += point.second == high->second ? 1 : 0;
    }
    EXPECT_GT(high->second - low->second, 150);
    EXPECT_GT(tops, kPixelColumns / 2);
    EXPECT_GT(feet, kPixelColumns / 2);
}

TEST(PlotDrawing, TheTimeWindowAndTheAxesPickWhatIsDrawn) {
    const std::string csv = MotionLog(4, 300, Tour);
    struct Case {
        const char *name;
        PlotOptions options;
        std::string summary;
        std::vector<const char *> panels;
    };
    PlotOptions late;
    late.fromGiven = true;
    late.from = 2.2;  // axis 1 has come back, axis 3 stands
    PlotOptions early;
    early.toGiven = true;
    early.to = 0.5;
    PlotOptions picked;
    picked.axes = {0, 3};
    PlotOptions none;
    none.fromGiven = none.toGiven = true;
    none.from = 10;
    none.to = 20;
    // Rows are 0.01 s apart and both bounds are inclusive: from 2.2 keeps rows 220 to 299, which
    // is 80 samples, and to 0.5 keeps rows 0 to 50, which is 51. Movement is judged inside the
    // window, so the late one has no panels. Axes picked by number are drawn even when they stand
    // still, as axis 0 shows.
    const Case cases[] = {
        {"from", late, "standard output: 0 axis panel(s), 80 samples\n", {}},
        {"to", early, "standard output: 2 axis panel(s), 51 samples\n", {"VV000001 axis 1", "VV000001 axis 3"}},
        {"axes, still or not",
         picked,
         "standard output: 2 axis panel(s), 300 samples\n",
         {"VV000001 axis 0", "VV000001 axis 3"}},
        {"a window with no samples", none, "standard output: 0 axis panel(s), 0 samples\n", {}},
    };
    for (const Case &c : cases) {
        const Drawn drawn = PlotText(csv, c.options);
        EXPECT_EQ(drawn.status, 0) << c.name;
        EXPECT_EQ(drawn.err, c.summary) << c.name;
        for (const char *panel : c.panels)
            EXPECT_NE(drawn.out.find(std::string(">") + panel + "<"), std::string::npos) << c.name << ": " << panel;
        EXPECT_EQ(Polylines(drawn.out).size(), 2 * c.panels.size()) << c.name;
    }
    // Both drawings are empty but for different reasons, and each has to say its own.
    EXPECT_NE(PlotText(csv, late).out.find(">no axis moved<"), std::string::npos);
    EXPECT_NE(PlotText(csv, none).out.find(">no samples in the time window<"), std::string::npos);
    // The time axis of a window starts at its --from.
    EXPECT_NE(PlotText(csv, late).out.find("; 2.2 s to 3.0 s, 80 samples<"), std::string::npos);
}

TEST(PlotDrawing, AWatchLogIsDrawnPerAxis) {
    const Drawn drawn = PlotText(
        "time_s,pos[0],pos[1],curvel[0],curvel[1]\n0.0,0,0,0,0\n0.2,100,0,500,0\n0.4,300,0,1000,0\n0.6,400,0,0,0\n");
    ASSERT_EQ(drawn.status, 0) << drawn.err;
    // Axis 1 stays at 0 in all four rows, so only axis 0 gets a panel.
    EXPECT_EQ(drawn.err, "standard output: 1 axis panel(s), 4 samples\n");
    // A watch log's title uses the column names as they stand in the header, not the words of a
    // motion log.
    EXPECT_NE(drawn.out.find(">axis 0: pos and curvel</text>"), std::string::npos) << drawn.out;
    EXPECT_NE(drawn.out.find(">watch log from test.csv"), std::string::npos);
    EXPECT_EQ(Polylines(drawn.out).size(), 2u);
}

// ------------------------------------------------------------ the file

class PlotFile : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id in the name keeps test processes that run at the same time out of each
        // other's directory.
        m_dir = std::filesystem::temp_directory_path() / ("velmo_plot_test_" + std::to_string(::getpid()));
        std::filesystem::create_directories(m_dir);
    }
    // Runs after a failed ASSERT as well, so the directory does not stay behind.
    void TearDown() override { std::filesystem::remove_all(m_dir); }
    std::string Path(const char *name) const { return (m_dir / name).string(); }
    std::filesystem::path m_dir;
};

TEST_F(PlotFile, IsWrittenBesideAndRenamedSoThatAFailureLeavesTheOldOne) {
    const std::string csv = MotionLog(2, 50, Tour);
    PlotOptions options;
    options.output = Path("tour.svg");
    // The temporary stream is closed at the end of this statement, so the old text is on disk
    // before Plot starts.
    std::ofstream(options.output) << "old drawing";
    Drawn drawn = PlotText(csv, options);
    ASSERT_EQ(drawn.status, 0) << drawn.err;
    // Of the two axes only axis 1 moves, and it is still under way at the last row, 0.49 s.
    EXPECT_EQ(drawn.out, options.output + ": 1 axis panel(s), 50 samples\n");
    std::ifstream written(options.output);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(written), {}).rfind("<svg ", 0), 0u);

    // A bad log: the drawing there stays as it was.
    std::ofstream(options.output) << "old drawing";
    drawn = PlotText(csv + "9,nan,0,0,0\n", options);
    EXPECT_EQ(drawn.status, 1);
    EXPECT_EQ(drawn.err, "velmo plot: test.csv: line 52: \"nan\" is not a finite number\n");
    std::ifstream kept(options.output);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(kept), {}), "old drawing");

    // A file that cannot take the name: nothing is left beside it.
    options.output = Path("folder");
    // A directory under the output's name lets the .part file be written but makes the final
    // rename fail.
    std::filesystem::create_directory(options.output);
    drawn = PlotText(csv, options);
    EXPECT_EQ(drawn.status, 1);
    // Only the start of the message is fixed here; what follows the name is left open.
    EXPECT_EQ(drawn.err.rfind("velmo plot: " + options.output + ": ", 0), 0u) << drawn.err;
    EXPECT_FALSE(std::filesystem::exists(options.output + ".part"));
    EXPECT_TRUE(std::filesystem::is_directory(options.output));

    // Here the parent directory does not exist, so the failure comes earlier, at opening the .part
    // file, and the message names that file.
    options.output = Path("missing/tour.svg");
    drawn = PlotText(csv, options);
    EXPECT_EQ(drawn.status, 1);
    EXPECT_EQ(drawn.err, "velmo plot: " + options.output + ".part: cannot be written\n");
}

}  // namespace
}  // namespace velmo::plot
