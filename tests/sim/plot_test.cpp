// `velmo plot`: the motion log read back, and one panel per axis that moved.
#include "motion_csv.h"
#include "svg_plot.h"

#include <gtest/gtest.h>

#include <sstream>

namespace velmo::plot {
namespace {

// Counts occurrences, overlapping ones included, because each search resumes one character after
// the last match.
size_t Count(const std::string &text, const std::string &what) {
    size_t n = 0;
    for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
    return n;
}

TEST(MotionCsv, ReadsTimeAndEveryAxisPair) {
    // The rows mix LF and CR LF endings and include a blank line, which must add no sample: three
    // times come out, not four.
    std::istringstream in(
        "time s,VV000001 axis 0 pos,VV000001 axis 0 vel,VV000001 axis 1 pos,VV000001 axis 1 vel\n"
        "0.000,0,0,7,0\n"
        "0.010,10,2000,7,0\r\n"
        "\n"
        "0.020,-30,-4000,7,0\n");
    MotionRecord record;
    std::string error;
    ASSERT_TRUE(ReadMotionCsv(in, record, error)) << error;
    EXPECT_EQ(record.time, (std::vector<double>{0, 0.01, 0.02}));
    ASSERT_EQ(record.axes.size(), 2u);
    EXPECT_EQ(record.axes[0].name, "VV000001 axis 0");
    EXPECT_EQ(record.axes[0].position, (std::vector<double>{0, 10, -30}));
    EXPECT_EQ(record.axes[0].velocity, (std::vector<double>{0, 2000, -4000}));
    EXPECT_TRUE(record.axes[0].Moved());
    // Axis 1 stands at 7 throughout. Holding a position other than zero isn't moving.
    EXPECT_FALSE(record.axes[1].Moved());
}

TEST(MotionCsv, RefusesWhatIsNotAMotionLog) {
    struct Case {
        const char *name;
        const char *text;
        const char *error;
    };
    const Case cases[] = {
        {"empty", "", "line 1: no header"},
        {"no time column", "t,a pos,a vel\n",
         "line 1: not a motion log header (time s, then NAME pos, NAME vel pairs)"},
        {"a pos without its vel", "time s,a pos\n",
         "line 1: not a motion log header (time s, then NAME pos, NAME vel pairs)"},
        {"pairs of two axes crossed", "time s,a pos,b vel\n", "line 1: column 2 is not a pos/vel pair"},
        {"a short row", "time s,a pos,a vel\n0,1,2\n0.01,1\n", "line 3: expected 3 numbers"},
        {"a word for a number", "time s,a pos,a vel\n0,1,fast\n", "line 2: expected 3 numbers"},
        {"an empty cell", "time s,a pos,a vel\n0,1,\n", "line 2: expected 3 numbers"},
    };
    for (const Case &c : cases) {
        std::istringstream in(c.text);
        MotionRecord record;
        std::string error;
        EXPECT_FALSE(ReadMotionCsv(in, record, error)) << c.name;
        EXPECT_EQ(error, c.error) << c.name;
    }
}

TEST(SvgPlot, OnePanelPerAxisThatMoved) {
    MotionRecord record;
    // The middle sample lies halfway along both scales. Time 0.5 gives x = 80 + 740 / 2 = 450, and
    // position 2500 of 5000 gives y = 280 - 220 / 2 = 170, as SVG's y grows downwards.
    record.time = {0, 0.5, 1.0};
    // Each entry is a name, its positions and its velocities. The first axis never moves and must
    // leave no trace in the drawing, not even its name.
    record.axes = {{"VV000001 axis 0", {0, 0, 0}, {0, 0, 0}},
                   {"VV000001 axis 1", {0, 2500, 5000}, {0, 10000, 0}},
                   {"VV000002 axis 3", {0, -100, -5000}, {0, -5000, 0}}};
    const std::string svg = DrawSvg(record, "tour.csv");
    // Searching backwards from index 0 can only match at the very start, so this is a prefix test.
    EXPECT_EQ(svg.rfind("<svg ", 0), 0u);
    EXPECT_EQ(Count(svg, "<polyline"), 4u) << "position and velocity of the two axes that moved";
    EXPECT_EQ(Count(svg, "VV000001 axis 0"), 0u);
    // The angle brackets make the name match only as the whole text of an element, so it must
    // appear as a label exactly once.
    EXPECT_EQ(Count(svg, ">VV000001 axis 1<"), 1u);
    EXPECT_EQ(Count(svg, ">VV000002 axis 3<"), 1u);
    // The position line of axis 1 spans the panel from its bottom left to
    // its top right: x from 80 to 820, y from the panel's foot to its head.
    EXPECT_NE(svg.find("points=\"80.0,280.0 450.0,170.0 820.0,60.0 \""), std::string::npos) << svg;
}

TEST(SvgPlot, SaysSoWhenNoAxisMoved) {
    MotionRecord record;
    record.time = {0, 1};
    // The axis rests at 3, so a test for positions other than zero would wrongly draw it.
    record.axes = {{"VV000001 axis 0", {3, 3}, {0, 0}}};
    const std::string svg = DrawSvg(record, "still.csv");
    EXPECT_EQ(Count(svg, "<polyline"), 0u);
    EXPECT_NE(svg.find(">no axis moved<"), std::string::npos);
}

}  // namespace
}  // namespace velmo::plot
