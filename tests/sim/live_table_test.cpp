// What `velmo sim` shows while it runs: the table fitted to the terminal and
// redrawn in place, plain lines where the terminal cannot move its cursor.
#include "live_table.h"
#include "sim_verb.h"
#include "velmo/protocol/axis_flags.h"

#include <gtest/gtest.h>

#include <sstream>

namespace velmo::simulator {
namespace {

// The first `moving` axes of each controller get values that differ by axis, so axis 7 stands at
// 8000; the others keep their defaults. `moving` must not exceed the number of axes, and serials
// keep their length only up to nine controllers.
std::vector<ControllerView> Views(int count, int moving) {
    std::vector<ControllerView> views(static_cast<size_t>(count));
    for (int i = 0; i < count; ++i) {
        views[size_t(i)].serial = "VV00000" + std::to_string(i + 1);
        for (int a = 0; a < moving; ++a) {
            AxisView &axis = views[size_t(i)].axes[size_t(a)];
            axis.position = 1000 * (a + 1);
            axis.velocity = 500;
            axis.target = 20000;
            axis.status = kStatusMoving;
        }
    }
    return views;
}

// The text must lie within one line; a match across two lines is not found.
bool Has(const std::vector<std::string> &lines, const std::string &text) {
    for (const std::string &line : lines)
        if (line.find(text) != std::string::npos) return true;
    return false;
}

TEST(SimulatorTable, FitsTheTerminalItRunsOn) {
    struct Case {
        const char *name;
        int controllers, moving;
        Screen screen;
        // False only skips the check for serials, as the table may then be cut.
        bool everyController;  // each serial has a line
        const char *shows;     // a line that holds this
    };
    // Unfolded, a controller takes 11 lines under the title: a blank one, its own, the column
    // titles and 8 axes. Four of them need 1 + 4 * 11 = 45 lines, while 24 rows leave room for 23.
    const Case cases[] = {
        {"one controller, every axis", 1, 8, {24, 80}, true, "   7        8000         500       20000  M.........."},
        {"four idle controllers fold their axes",
         4,
         0,
         {24, 80},
         true,
         "VV000004  free  queue 0 words; at 0: axes 0 1 2 3 4 5 6 7"},
        {"four with two moving axes each",
         4,
         2,
         {24, 80},
         true,
         "   1        2000         500       20000  M.........."},
        {"four with every axis moving: cut, and said so",
         4,
         8,
         {24, 80},
         false,
         " more lines: a taller terminal shows them"},
        {"a narrow terminal", 1, 8, {24, 30}, true, "VV000001  free  queue 0 words"},
        {"a short terminal", 2, 1, {5, 80}, false, "... "},
    };
    for (const Case &c : cases) {
        const std::vector<ControllerView> views = Views(c.controllers, c.moving);
        const std::vector<std::string> lines = TableLines(views, 12.34, false, c.screen);
        // Each painted line ends in a newline, which leaves the cursor one row below the table. A
        // table as tall as the terminal would scroll it, and the next move up would miss the
        // title.
        EXPECT_LE(lines.size(), size_t(c.screen.rows - 1)) << c.name;
        for (const std::string &line : lines) EXPECT_LE(line.size(), size_t(c.screen.columns - 1)) << c.name;
        // The prefix is 11 + 1 + 16 = 28 characters with a one-digit count, so it still fits the
        // 29 that the 30-column case allows.
        EXPECT_EQ(lines[0].substr(0, 28),
                  std::string("velmo sim: ") + std::to_string(c.controllers) + " controller(s), ")
            << c.name;
        EXPECT_TRUE(Has(lines, c.shows)) << c.name;
        if (c.everyController) {
            for (const ControllerView &view : views) EXPECT_TRUE(Has(lines, view.serial)) << c.name;
        }
    }
}

TEST(SimulatorTable, SaysThatCtrlCSavesOnlyWhenThereIsAStateFile) {
    const std::vector<ControllerView> views = Views(1, 0);
    EXPECT_EQ(TableLines(views, 1, false, {})[0], "velmo sim: 1 controller(s), 1.0 s; Ctrl-C stops");
    EXPECT_EQ(TableLines(views, 1, true, {})[0], "velmo sim: 1 controller(s), 1.0 s; Ctrl-C stops and saves");
}

TEST(SimulatorTable, IsRedrawnInPlaceOverTheLastFrame) {
    // With no earlier frame there is no move up. Each line erases its own old tail, and the last
    // code erases everything below.
    EXPECT_EQ(Repaint({"a", "bc"}, 0),
              "\r"
              "a\x1b[K\n"
              "bc\x1b[K\n"
              "\x1b[J");
    // The cursor climbs over the three old lines; one is rewritten and the final erase removes the
    // other two.
    EXPECT_EQ(Repaint({"a"}, 3), "\r\x1b[3Aa\x1b[K\n\x1b[J");
    std::ostringstream out;
    LiveDisplay display(out, TerminalKind::Live, false);
    display.Show(Views(1, 1), 0);
    const std::string first = out.str();
    // 0.25 is shown as 0.2 below.
    display.Show(Views(1, 1), 0.25);
    const std::string second = out.str().substr(first.size());
    // Searching backwards from position 0 can match only at the start, so this tests a prefix.
    EXPECT_EQ(first.rfind("\rvelmo sim: 1 controller(s), 0.0 s", 0), 0u) << first;
    EXPECT_EQ((first + second).find("\x1b[2J"), std::string::npos)
        << "no flicker, and what stood above the table stays";
    // One controller: the title, a blank line, its line, the column titles, 8 axes.
    EXPECT_EQ(second.rfind("\r\x1b[12Avelmo sim: 1 controller(s), 0.2 s", 0), 0u) << second;
    display.Stopped();
    // The closing line is 19 characters long, its newline included.
    EXPECT_EQ(out.str().substr(out.str().size() - 19), "velmo sim: stopped\n");
}

TEST(SimulatorTable, APlainTerminalGetsALineWhenAControllerChanges) {
    std::ostringstream out;
    LiveDisplay display(out, TerminalKind::Plain, false);
    std::vector<ControllerView> views = Views(2, 0);
    display.Show(views, 0);
    display.Show(views, 2);  // unchanged: nothing
    views[1].axes[3].position = 250;
    views[1].axes[3].status = kStatusMoving;
    display.Show(views, 2.25);
    views[1].axes[3].position = 500;
    display.Show(views, 2.5);  // changed again, but within a second of the last line
    // Nothing has changed since the call at 2.5, yet a line is due: the change held back then is
    // still reported once a second has passed since the line at 2.25.
    display.Show(views, 3.5);
    display.Stopped();
    EXPECT_EQ(out.str(),
              "0.0 s VV000001  free  queue 0 words; every axis at 0\n"
              "0.0 s VV000002  free  queue 0 words; every axis at 0\n"
              "2.2 s VV000002  free  queue 0 words; axis 3 at 250, velocity 0, target 0, M..........\n"
              "3.5 s VV000002  free  queue 0 words; axis 3 at 500, velocity 0, target 0, M..........\n"
              "velmo sim: stopped\n");
    // With no terminal even the closing line is left out.
    std::ostringstream quiet;
    LiveDisplay none(quiet, TerminalKind::None, true);
    none.Show(views, 0);
    none.Stopped();
    EXPECT_EQ(quiet.str(), "");
}

TEST(SimulatorTable, TheHelpExplainsEveryFlag) {
    const std::string help = SimHelp();
    // The leading newline ties each flag to a help line of its own, so a letter within running
    // text does not count. A flag added to kAxisFlags needs such a line too.
    for (const AxisFlag &flag : kAxisFlags)
        EXPECT_NE(help.find(std::string("\n  ") + flag.letter + "  " + flag.meaning), std::string::npos) << flag.letter;
    EXPECT_NE(help.find("TERM=dumb"), std::string::npos);
}

}  // namespace
}  // namespace velmo::simulator
