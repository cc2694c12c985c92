// The automatic run and the motion display through the main window: the
// nineteen lines of a point, the restarts on empty cells, stop, failures,
// and a close during the run.
#include "auto_run.h"
#include "flex_grid.h"
#include "point_table.h"
#include "harness.h"

#include <QPointer>
#include <QPushButton>
#include <QTimer>

namespace formdemo::test {
namespace {

// The buttons a run locks and Stop gives back, checked as one set. Command3, the stop button,
// works the other way round and is checked by itself. Command4 and Command5 are left out because
// they stay enabled during a run, which is what lets a disconnect arrive in the middle of one.
const char *const kButtons[] = {"Command1", "Command2",  "Command6",  "Command7", "Command8",
                                "Command9", "Command10", "Command11", "Command12"};

// The lines of one point in sending order: five for each of the three axes, then four for the
// pause, 3 * 5 + 4 = 19. The tests cut this list to say how far a pass got: mid(0, 5) is X alone,
// mid(0, 10) X and Y, and mid(0, 11) ends on the Z target.
QStringList PointLines(const QString &x, const QString &y, const QString &z, int pause) {
    QStringList lines;
    const QString xyz[] = {x, y, z};
    for (int axis = 0; axis < 3; ++axis) {
        const QString a = QString::number(axis);
        lines << "WR-1 L wr tgpos " + xyz[axis] + " " + a << "WR-1 L wr mov -1 " + a << "WR-1 L wr waitfilt ffffh"
              << "WR-1 L wr waitequ ffffh"
              << "WT L wt proffin " + a;
    }
    return lines << "WR-1 L wr delayus " + QString::number(pause) << "WR-1 L wr waitfilt 1h"
                 << "WR-1 L wr waitequ 1h"
                 << "WT L wt delayout";
}

// Sent once at the head of each run, before the first point. They are the "3 +" in the call counts
// below.
const QStringList kProfiles{"WR-1 L wr profile 1 0", "WR-1 L wr profile 1 1", "WR-1 L wr profile 1 2"};

class RunTest : public ::testing::Test {
protected:
    // connectDevice() leaves the recorder empty, so the call numbers in these tests count from the
    // start of the run.
    RunTest() {
        h.connectDevice();
        grid = h.find<FlexGrid>("MSHFlexGrid1");
        timer1 = h.find<QTimer>("Timer1");
        timer2 = h.find<QTimer>("Timer2");
    }

    // Clicks `button` in the yield after the library call number `n`.
    void clickAfterCall(std::size_t n, const char *button) {
        // The hook runs inside the library call, with that call already counted. The click is
        // therefore posted with a zero timer and served when the run next yields, as a user's
        // click would be. Returning nullopt leaves the results set in the recorder in force.
        h.recorder.onCall = [this, n, button](const Call &) -> std::optional<int32_t> {
            if (h.recorder.calls.size() == n) QTimer::singleShot(0, [this, button] { h.click(button); });
            return std::nullopt;
        };
    }
    // Start, then the Timer1 tick: returns when the run ends.
    void run() {
        h.click("Command1");
        // A failed ASSERT here returns from run() only; the test that called it carries on.
        ASSERT_TRUE(timer1->isActive());
        // Emits the tick without waiting out the 10 ms. The connected slot is called directly and
        // holds the whole run, so whatever has to stop the run must be arranged before this line.
        QMetaObject::invokeMethod(timer1, "timeout");
    }

    Harness h;
    FlexGrid *grid = nullptr;
    QTimer *timer1 = nullptr;
    QTimer *timer2 = nullptr;
};

// The fixture has connected the device, so this click on Command5 disconnects it. Start then shows
// its message and leaves timers, flag and buttons as they were.
TEST_F(RunTest, StartAndStopWithoutDeviceChangeNothing) {
    h.click("Command5");  // disconnect
    h.click("Command1");
    EXPECT_EQ(h.prompts.shown, QStringList{Box("请先打开设备")});
    EXPECT_TRUE(h.session.RunStopped);
    EXPECT_FALSE(timer1->isActive());
    for (const char *name : kButtons) EXPECT_TRUE(h.find(name)->isEnabled()) << name;
    EXPECT_FALSE(h.find("Command3")->isEnabled());
}

TEST_F(RunTest, StartArmsTheTimersAndLocksTheButtons) {
    h.click("Command1");
    EXPECT_FALSE(h.session.RunStopped);
    EXPECT_EQ(timer1->interval(), 10);
    EXPECT_EQ(timer2->interval(), 1000);
    EXPECT_TRUE(timer2->isActive());
    EXPECT_TRUE(h.find("Command3")->isEnabled());
    for (const char *name : kButtons) EXPECT_FALSE(h.find(name)->isEnabled()) << name;
    for (const char *name : {"Command4", "Command5", "Text1", "Text2", "MSHFlexGrid1"})
        EXPECT_TRUE(h.find(name)->isEnabled()) << name;
    h.click("Command3");
    EXPECT_TRUE(h.session.RunStopped);
    EXPECT_FALSE(timer1->isActive());
    EXPECT_FALSE(timer2->isActive());
    EXPECT_FALSE(h.find("Command3")->isEnabled());
    for (const char *name : kButtons) EXPECT_TRUE(h.find(name)->isEnabled()) << name;
    // Start itself only arms the timers; the profile lines belong to the Timer1 tick, which has
    // not come here. A run stopped before that tick thus leaves no call at all.
    EXPECT_TRUE(h.recorder.calls.empty());  // stop sends nothing
}

TEST_F(RunTest, CompletePointsOverAndOverUntilStop) {
    grid->setText(1, 1, "1000");
    grid->setText(1, 2, "2000");
    grid->setText(1, 3, "0");
    // Stop after the X move of the third pass: the X wait still goes out,
    // then the run sees the stop before Y.
    clickAfterCall(3 + 19 * 2 + 2, "Command3");
    run();
    const QStringList point = PointLines("1000", "2000", "0", 1000);
    // The stop is posted at call 3 + 38 + 2 = 43 and the run ends after call 46. A stop is looked
    // at between axes, so an axis that has begun still gets its five lines.
    EXPECT_EQ(h.recorder.lines(), kProfiles + point + point + point.mid(0, 5));
    EXPECT_TRUE(h.session.RunStopped);
    EXPECT_TRUE(h.find("Command1")->isEnabled());
}

// An empty cell is noticed only when its axis comes up, so the axes before it have already been
// sent: 5 lines with Y empty, 10 with Z empty. With Y empty the "3" in Z is never reached.
TEST_F(RunTest, EmptyCellsRestartAtRowOne) {
    const struct {
        const char *name;
        QString y, z;
        int linesPerPass;
    } cases[] = {{"empty Y", "", "3", 5}, {"empty Z", "2", "", 10}};
    for (const auto &c : cases) {
        // Both cases share one window. The stop that ended the first has enabled Command1 again,
        // and clearing the recorder makes the call count start from zero for the second.
        h.recorder.clear();
        grid->setText(1, 1, "1");
        grid->setText(1, 2, c.y);
        grid->setText(1, 3, c.z);
        clickAfterCall(3 + 2 * c.linesPerPass, "Command3");
        run();
        const QStringList pass = PointLines("1", c.y, c.z, 1000).mid(0, c.linesPerPass);
        EXPECT_EQ(h.recorder.lines(), kProfiles + pass + pass) << c.name;
    }
}

TEST_F(RunTest, AnEmptyTableCyclesOnRowOneYieldingUntilStopped) {
    int served = 0;  // events served in the run's yields, the last a stop
    // With row 1 empty no call follows the profiles, so clickAfterCall has nothing to count. This
    // chain of zero timers posts itself again each time it is served, and the twentieth turn
    // clicks Stop. If the run did not yield on an empty pass, nothing would be served and run()
    // would not return.
    std::function<void()> serve = [&] {
        if (++served == 20)
            h.click("Command3");
        else
            QTimer::singleShot(0, serve);
    };
    QTimer::singleShot(0, serve);
    run();
    EXPECT_EQ(served, 20);
    EXPECT_EQ(h.recorder.lines(), kProfiles);
    EXPECT_TRUE(h.session.RunStopped);
}

TEST_F(RunTest, AllPointRowsInTurnAndTheTableIsReadAsItIsThen) {
    // Rows 1 and 2 become 11, 12, 13 and 21, 22, 23, so each value tells its cell.
    for (int row = 1; row <= 2; ++row)
        for (int col = 1; col <= 3; ++col) grid->setText(row, col, QString::number(row * 10 + col));
    h.session.PauseMicros = 0;
    h.recorder.onCall = [this](const Call &) -> std::optional<int32_t> {
        // Call 22 is the last line of row 1. The edit is served before row 2 is read, so the -5
        // goes out in place of 21: cells are read when their axis comes up, not copied at the
        // start.
        if (h.recorder.calls.size() == 3 + 19)  // an edit of row 2 while row 1 runs
            QTimer::singleShot(0, [this] { grid->setText(2, 1, "-5"); });
        if (h.recorder.calls.size() == 3 + 19 * 2) QTimer::singleShot(0, [this] { h.click("Command3"); });
        return std::nullopt;
    };
    run();
    const QStringList lines = h.recorder.lines();
    EXPECT_EQ(lines.mid(3, 19), PointLines("11", "12", "13", 0));
    EXPECT_EQ(lines.mid(22, 19), PointLines("-5", "22", "23", 0));
    EXPECT_EQ(lines.size(), 3 + 19 * 2);  // stopped at the head of row 3
}

TEST_F(RunTest, ARefusedLineEndsTheRunButKeepsItsState) {
    grid->setText(1, 1, "1");
    grid->setText(1, 2, "2");
    grid->setText(1, 3, "bad");
    h.recorder.results["wr tgpos bad 2"] = {RC_BAD_ARGUMENT};
    run();
    EXPECT_EQ(h.recorder.lines(), kProfiles + PointLines("1", "2", "bad", 1000).mid(0, 11));
    // A refusal ends only the sending. The flag, the locked buttons and the display timer stay as
    // in a run until Stop is clicked.
    EXPECT_FALSE(h.session.RunStopped);
    EXPECT_TRUE(h.find("Command3")->isEnabled());
    EXPECT_FALSE(h.find("Command1")->isEnabled());
    EXPECT_TRUE(timer2->isActive());
}

TEST_F(RunTest, TenIsRepeatedDuringTheRun) {
    grid->setText(1, 1, "1");
    // Successive results for the same line: two 10s and a 0 make three sends, and the 10 and 0
    // below make two. Each repeat counts as a call, so X takes 1 + 3 + 1 + 1 + 2 = 8 calls, the
    // number given to clickAfterCall.
    h.recorder.results["wr mov -1 0"] = {10, 10, 0};
    h.recorder.results["wt proffin 0"] = {10, 0};
    clickAfterCall(3 + 8, "Command3");
    run();
    const QStringList xLines{"WR-1 L wr tgpos 1 0", "WR-1 L wr mov -1 0",       "WR-1 L wr mov -1 0",
                             "WR-1 L wr mov -1 0",  "WR-1 L wr waitfilt ffffh", "WR-1 L wr waitequ ffffh",
                             "WT L wt proffin 0",   "WT L wt proffin 0"};
    EXPECT_EQ(h.recorder.lines(), kProfiles + xLines);
}

TEST_F(RunTest, DisconnectDuringTheRunEndsItAndStopThenAsksForADevice) {
    grid->setText(1, 1, "1");
    grid->setText(1, 2, "2");
    grid->setText(1, 3, "3");
    clickAfterCall(3 + 4, "Command5");
    run();
    const QStringList lines = h.recorder.lines();
    // The disconnect is served after the fourth line; the fifth goes out with the null handle,
    // fails and ends the run. lines() holds the text lines only, so the Close does not count here.
    ASSERT_EQ(lines.size(), 3 + 5);  // the line after the disconnect fails
    EXPECT_EQ(h.recorder.calls.back().handle, nullptr);
    h.click("Command3");
    EXPECT_EQ(h.prompts.shown, QStringList{Box("请先打开设备")});
    // Without a device Stop shows its message and returns early, so the buttons stay locked as
    // during the run.
    EXPECT_TRUE(h.find("Command3")->isEnabled());
    EXPECT_FALSE(h.find("Command1")->isEnabled());
}

TEST_F(RunTest, ClosingDuringTheRunEndsItFirstThenClosesTheDevice) {
    grid->setText(1, 1, "1");
    grid->setText(1, 2, "2");
    grid->setText(1, 3, "3");
    h.click("Command2");  // origin and parameter windows open beside
    h.click("Command7");
    // QPointer turns null if closing deletes the window, so the checks below accept a window that
    // is gone as well as one that is hidden.
    QPointer<QWidget> origin = h.find("Dialog");
    QPointer<QWidget> parameters = h.find("Dialog2");
    h.recorder.clear();
    h.recorder.onCall = [this](const Call &) -> std::optional<int32_t> {
        if (h.recorder.calls.size() == 3 + 6)  // after wr tgpos 2 1
            QTimer::singleShot(0, [this] { h.window->close(); });
        return std::nullopt;
    };
    run();
    // A close that arrives in a run first makes the run end; the window closes in a later event,
    // hence the processEvents() that follows.
    EXPECT_TRUE(h.window->isVisible());  // not yet: the run just ended
    QApplication::processEvents();
    EXPECT_FALSE(h.window->isVisible());
    EXPECT_TRUE(!origin || !origin->isVisible());
    EXPECT_TRUE(!parameters || !parameters->isVisible());
    QStringList all = h.recorder.all();
    // Nine lines and the Close. Unlike Stop, which lets an axis finish, the close ends the run
    // right after the Y target: not even the Y move follows. Close comes last and still gets the
    // open handle.
    ASSERT_EQ(all.size(), 3 + 6 + 1);
    EXPECT_EQ(all.last(), "Close");
    EXPECT_EQ(h.recorder.calls.back().handle, RecordingTable::Handle());
    EXPECT_FALSE(h.session.Connected());
}

TEST_F(RunTest, DisplayShowsSpeedsAndPositionsAndRearmsDuringARun) {
    const std::pair<const char *, const char *> reads[] = {{"rd curvel 0", "Text5"}, {"rd curvel 1", "Text6"},
                                                           {"rd curvel 2", "Text7"}, {"rd encp 0", "Text8"},
                                                           {"rd encp 1", "Text9"},   {"rd encp 2", "Text10"}};
    // The six reads return -3000, -2000, -1000, 0, 1000 and 2000, so a mixed-up box would show and
    // negative values and zero are covered.
    int32_t value = -3;
    for (const auto &[line, box] : reads) h.recorder.values[line] = value++ * 1000;
    h.click("Command1");
    // Keeps the run itself from starting, so the recorder sees the display's reads alone.
    timer1->stop();
    QMetaObject::invokeMethod(timer2, "timeout");
    QStringList expected, shown;
    value = -3;
    for (const auto &[line, box] : reads) {
        expected << "RD0 L " + QString::fromLatin1(line);
        EXPECT_EQ(h.find<QLineEdit>(box)->text(), QString::number(value++ * 1000)) << box;
    }
    EXPECT_EQ(h.recorder.lines(), expected);
    EXPECT_TRUE(timer2->isActive());
    EXPECT_EQ(timer2->interval(), 1000);
}

// The third of six reads fails: the two values already read stay shown, the positions are not
// asked for, and the timer is not armed again, so the display stands still.
TEST_F(RunTest, DisplayStopsAtAFailedRead) {
    h.recorder.values["rd curvel 0"] = 11;
    h.recorder.values["rd curvel 1"] = 22;
    h.recorder.results["rd curvel 2"] = {RC_NO_REPLY};
    h.click("Command1");
    timer1->stop();
    QMetaObject::invokeMethod(timer2, "timeout");
    EXPECT_EQ(h.recorder.lines(), (QStringList{"RD0 L rd curvel 0", "RD0 L rd curvel 1", "RD0 L rd curvel 2"}));
    EXPECT_EQ(h.find<QLineEdit>("Text5")->text(), "11");
    EXPECT_EQ(h.find<QLineEdit>("Text6")->text(), "22");
    EXPECT_EQ(h.find<QLineEdit>("Text7")->text(), "0");
    EXPECT_FALSE(timer2->isActive());
}

// A tick that comes after Stop still makes its six reads; only the rearming depends on the run
// being on.
TEST_F(RunTest, DisplayIsNotRearmedOnceStopped) {
    h.click("Command1");
    h.click("Command3");
    QMetaObject::invokeMethod(timer2, "timeout");
    EXPECT_EQ(h.recorder.lines().size(), 6);
    EXPECT_FALSE(timer2->isActive());
}

TEST(RunPoints, RowsAddedDuringTheRunWaitForTheNextStart) {
    RecordingTable recorder;
    Session session(recorder.table());
    recorder.watch(session);
    session.DeviceHandle = RecordingTable::Handle();
    session.RunStopped = false;
    FlexGrid grid(nullptr);
    // The count includes the heading row, so 2 gives a single point row.
    SetUpPointTable(grid, 2);
    for (int col = 1; col <= 3; ++col) grid.setText(1, col, QString::number(col));
    recorder.onCall = [&](const Call &) -> std::optional<int32_t> {
        // Row 2 is added and filled during the very first line of row 1. The second pass is row 1
        // again, so the number of rows was taken at the start.
        if (recorder.calls.size() == 3 + 1) {
            AddPointRow(grid);
            for (int col = 1; col <= 3; ++col) grid.setText(2, col, "9");
        }
        if (recorder.calls.size() == 3 + 19 * 2) session.RunStopped = true;
        return std::nullopt;
    };
    RunPoints(session, grid);
    const QStringList point = PointLines("1", "2", "3", 1000);
    EXPECT_EQ(recorder.lines(), kProfiles + point + point);
}

// With the heading row alone the profiles still go out, then RunPoints returns although RunStopped
// is false. Without that exit it would have no row to cycle on.
TEST(RunPoints, ATableWithoutPointRowsEndsAtOnce) {
    RecordingTable recorder;
    Session session(recorder.table());
    recorder.watch(session);
    session.DeviceHandle = RecordingTable::Handle();
    session.RunStopped = false;
    FlexGrid grid(nullptr);
    SetUpPointTable(grid, 1);
    RunPoints(session, grid);
    EXPECT_EQ(recorder.lines(), kProfiles);
}

}  // namespace
}  // namespace formdemo::test
