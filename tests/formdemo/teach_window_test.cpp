// The teach window: load, jogging, ratios, capture, export and return.
#include "flex_grid.h"
#include "harness.h"
#include "teach_window.h"

#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <QTimer>

namespace formdemo::test {
namespace {

// The window is searched among the visible top-level widgets by object name, so the cast relies on
// "Dialog1" being a TeachWindow. `teach` is a QPointer and turns null if the window is deleted,
// which is why tests that close it check `!teach` first.
class TeachTest : public ::testing::Test {
protected:
    TeachWindow *open() {
        h.click("Command6");
        for (QWidget *w : QApplication::topLevelWidgets())
            if (w->objectName() == "Dialog1" && w->isVisible()) teach = static_cast<TeachWindow *>(w);
        EXPECT_NE(teach, nullptr);
        return teach;
    }
    template <typename T = QWidget>
    T *find(const char *name) {
        return Harness::Find<T>(teach, name);
    }
    void click(const char *name) { find<QAbstractButton>(name)->click(); }
    QStringList cells(const PointGrid &grid, int row) {
        return {grid.text(row, 0), grid.text(row, 1), grid.text(row, 2), grid.text(row, 3)};
    }

    Harness h;
    QPointer<TeachWindow> teach;
};

// Full scale is 2147483647, shown as 1. The text is cut to two decimals, not rounded: 644245094 is
// just under 0.3 of full scale and reads "0.29". The three ratios are read directly, while the
// profile writes go through the queue on channel -1 and so yield during the load.
TEST_F(TeachTest, LoadReadsRatiosAndSetsJogProfiles) {
    h.connectDevice();
    h.recorder.values["rd jogscale 0"] = 2147483647;
    h.recorder.values["rd jogscale 1"] = 644245094;
    h.recorder.values["rd jogscale 2"] = -536870912;
    open();
    EXPECT_EQ(h.recorder.lines(),
              (QStringList{"RD0 L rd jogscale 0", "RD0 L rd jogscale 1", "RD0 L rd jogscale 2", "WR-1 L wr profile 2 0",
                           "WR-1 L wr profile 2 1", "WR-1 L wr profile 2 2"}));
    EXPECT_EQ(find<QLineEdit>("Text1")->text(), "1");
    EXPECT_EQ(find<QLineEdit>("Text2")->text(), "0.29");
    EXPECT_EQ(find<QLineEdit>("Text3")->text(), "-0.25");
    EXPECT_FALSE(h.window->isVisible());  // the main window hides
    // One heading row and five points.
    EXPECT_EQ(teach->teachTable()->rows(), 6);
    EXPECT_EQ(teach->teachTable()->text(5, 0), "point5");
}

TEST_F(TeachTest, AClickServedWhileTheWindowLoadsOpensNoSecondOne) {
    h.connectDevice();
    bool clicked = false;
    h.recorder.onCall = [this, &clicked](const Call &call) -> std::optional<int32_t> {
        // std::exchange returns the old flag, so the second click is queued once. The timer fires
        // in the yield after the first profile write, when the window is still loading.
        if (call.line == "wr profile 2 0" && !std::exchange(clicked, true))  // a double click:
            QTimer::singleShot(0, [this] { h.click("Command6"); });          // the second in the yield
        return std::nullopt;
    };
    open();
    int windows = 0;
    for (QWidget *w : QApplication::topLevelWidgets()) windows += w->objectName() == "Dialog1";
    EXPECT_EQ(windows, 1);
    // Three reads and three profile writes; a second load would double them.
    EXPECT_EQ(h.recorder.lines().size(), 6);  // one load
    EXPECT_FALSE(h.window->isVisible());
}

TEST_F(TeachTest, WithoutDeviceLoadSendsNothingAndJogsAsk) {
    open();
    EXPECT_TRUE(h.recorder.calls.empty());
    EXPECT_EQ(find<QLineEdit>("Text2")->text(), "Text2");
    auto *yPlus = find<QPushButton>("Command5");
    QTest::mousePress(yPlus, Qt::LeftButton);
    click("Command8");
    // One message for the jog press and one for setting the ratios, neither followed by a command.
    // The press alone asks, as the button is not released here.
    EXPECT_EQ(h.prompts.shown, QStringList(2, Box("请先打开设备")));
    EXPECT_TRUE(h.recorder.calls.empty());
}

// A jog runs as long as the button is down: the press starts it and the release sends 0 to the
// same axis. Both are direct writes on channel 0, so they neither wait for a yield nor repeat.
TEST_F(TeachTest, JogButtonsStartAndStopTheirAxis) {
    h.connectDevice();
    open();
    h.recorder.clear();
    const struct {
        const char *button;
        const char *down;
        const char *up;
    } cases[] = {{"Command2", "wr jog 20h 0", "wr jog 0 0"}, {"Command3", "wr jog 10h 0", "wr jog 0 0"},
                 {"Command4", "wr jog 20h 1", "wr jog 0 1"}, {"Command5", "wr jog 10h 1", "wr jog 0 1"},
                 {"Command6", "wr jog 20h 2", "wr jog 0 2"}, {"Command7", "wr jog 10h 2", "wr jog 0 2"}};
    for (const auto &c : cases) {
        h.recorder.clear();
        auto *button = find<QPushButton>(c.button);
        QTest::mousePress(button, Qt::RightButton);  // any mouse button
        QTest::mouseRelease(button, Qt::RightButton);
        EXPECT_EQ(h.recorder.lines(),
                  (QStringList{"WR0 - " + QString::fromLatin1(c.down), "WR0 - " + QString::fromLatin1(c.up)}))
            << c.button;
    }
}

// An axis must never keep running after the operator has let go or lost the window. Three ways out
// are tried: a release outside the button, another window becoming active, and closing the window.
// Each must send exactly one stop for the axis that was started.
TEST_F(TeachTest, JogStopsOnReleaseAwayFromTheButtonAndOnDeactivation) {
    h.connectDevice();
    open();
    h.recorder.clear();
    auto *yPlus = find<QPushButton>("Command5");
    QTest::mousePress(yPlus, Qt::LeftButton);
    QTest::mouseMove(yPlus, QPoint(-200, -200));
    QTest::mouseRelease(yPlus, Qt::LeftButton, {}, QPoint(-200, -200));
    EXPECT_EQ(h.recorder.lines(), (QStringList{"WR0 - wr jog 10h 1", "WR0 - wr jog 0 1"}));

    h.recorder.clear();
    // The teach window has to be active first, otherwise activating the main window below would
    // not deactivate it.
    QApplication::setActiveWindow(teach);
    QTest::mousePress(find<QPushButton>("Command6"), Qt::LeftButton);
    QApplication::setActiveWindow(h.window.get());  // another window takes over
    EXPECT_EQ(h.recorder.lines(), (QStringList{"WR0 - wr jog 20h 2", "WR0 - wr jog 0 2"}));

    h.recorder.clear();
    // The button is still down when the window closes, so the stop has to come from the closing
    // itself.
    QTest::mousePress(find<QPushButton>("Command2"), Qt::LeftButton);
    teach->close();
    EXPECT_EQ(h.recorder.lines(), (QStringList{"WR0 - wr jog 20h 0", "WR0 - wr jog 0 0"}));
}

// A ratio is scaled by 2147483647 and rounded: 0.5 gives 1073741823.5 and goes out as 1073741824,
// -0.25 goes out as -536870912, and an empty box counts as 0. All three boxes are checked before
// the first write, so a bad Y stops a good X too. A refused write ends the sequence, and the Z
// line is not sent.
TEST_F(TeachTest, SetRatios) {
    h.connectDevice();
    open();
    const struct {
        const char *name;
        QString x, y, z;
        std::vector<std::string> fails;
        QStringList lines;
        QString message;
    } cases[] = {
        {"all good",
         "1",
         "0.5",
         "",
         {},
         {"WR0 - wr jogscale 2147483647 0", "WR0 - wr jogscale 1073741824 1", "WR0 - wr jogscale 0 2"},
         "设置成功"},
        {"second refused",
         "-0.25",
         "0.5",
         "0",
         {"wr jogscale 1073741824 1"},
         {"WR0 - wr jogscale -536870912 0", "WR0 - wr jogscale 1073741824 1"},
         "设置失败"},
        {"out of range", "0.5", "1.5", "0", {}, {}, RatioOutOfRange("Y轴比率")},
        {"below minus one", "-2", "0", "0", {}, {}, RatioOutOfRange("X轴比率")},
    };
    for (const auto &c : cases) {
        // Calls, scripted codes and messages are all reset, or the refusal from one case would
        // carry over into the next.
        h.recorder.clear();
        h.recorder.results.clear();
        h.prompts.shown.clear();
        for (const auto &line : c.fails) h.recorder.results[line] = {RC_NOT_ACKNOWLEDGED};
        find<QLineEdit>("Text1")->setText(c.x);
        find<QLineEdit>("Text2")->setText(c.y);
        find<QLineEdit>("Text3")->setText(c.z);
        click("Command8");
        EXPECT_EQ(h.recorder.lines(), c.lines) << c.name;
        EXPECT_EQ(h.prompts.shown, QStringList{Box(c.message)}) << c.name;
    }
}

TEST_F(TeachTest, CaptureFillsRowsAndAddsThem) {
    h.connectDevice();
    open();
    h.recorder.clear();
    int32_t position = 100;
    h.recorder.onCall = [&](const Call &call) -> std::optional<int32_t> {
        // The value is stored under the line being read just before the recorder looks it up, so
        // each read gets the next number. Click n then fills 100 + 3(n - 1) and the two after it:
        // the sixth gives 115, 116, 117.
        h.recorder.values[call.line] = position++;
        return std::nullopt;
    };
    for (int i = 0; i < 7; ++i) click("Command1");
    FlexGrid *grid = teach->teachTable();
    // The first five captures fill the rows already there and the last two add rows: a heading and
    // seven points make 8.
    EXPECT_EQ(grid->rows(), 8);
    EXPECT_EQ(cells(*grid, 1), (QStringList{"point1", "100", "101", "102"}));
    EXPECT_EQ(cells(*grid, 6), (QStringList{"point6", "115", "116", "117"}));
    EXPECT_EQ(cells(*grid, 7), (QStringList{"point7", "118", "119", "120"}));
    EXPECT_EQ(h.recorder.lines().mid(0, 3), (QStringList{"RD0 L rd encp 0", "RD0 L rd encp 1", "RD0 L rd encp 2"}));
}

// Unlike jogging and setting ratios, a capture without a device neither asks nor fails; it stores
// a row of zeros.
TEST_F(TeachTest, CaptureWithoutDeviceStoresZeros) {
    open();
    click("Command1");
    EXPECT_EQ(cells(*teach->teachTable(), 1), (QStringList{"point1", "0", "0", "0"}));
    EXPECT_TRUE(h.recorder.calls.empty());
    EXPECT_TRUE(h.prompts.shown.isEmpty());
}

TEST_F(TeachTest, ExportCopiesEveryRowAndReturnsWithoutAsking) {
    h.connectDevice();
    FlexGrid *points = h.window->pointTable();
    // Old text in every row shows which rows the export touches.
    for (int row = 1; row <= 15; ++row) points->setText(row, 1, "old");
    open();
    h.recorder.values = {{"rd encp 0", 1}, {"rd encp 1", 2}, {"rd encp 2", 3}};
    click("Command1");
    click("Command1");
    click("Command9");
    EXPECT_EQ(cells(*points, 1), (QStringList{"point1", "1", "2", "3"}));
    EXPECT_EQ(cells(*points, 2), (QStringList{"point2", "1", "2", "3"}));
    // The teach table has five point rows and all of them are copied, the empty ones too, so "old"
    // is wiped from rows 3 to 5. Row 6 lies beyond the teach table and keeps its text.
    EXPECT_EQ(cells(*points, 5), (QStringList{"point5", "", "", ""}));
    EXPECT_EQ(cells(*points, 6), (QStringList{"point6", "old", "", ""}));
    click("OKButton");
    // The export has marked the points as saved, so returning asks nothing.
    EXPECT_TRUE(h.prompts.asked.isEmpty());
    EXPECT_TRUE(h.window->isVisible());
    EXPECT_TRUE(!teach || !teach->isVisible());
}

TEST_F(TeachTest, ExportGrowsTheSmallerTable) {
    open();
    for (int i = 0; i < 20; ++i) click("Command1");
    click("Command9");
    FlexGrid *points = h.window->pointTable();
    // Twenty points and the heading row; the main window's table has to grow before the last rows
    // can be written.
    EXPECT_EQ(points->rows(), 21);
    EXPECT_EQ(cells(*points, 20), (QStringList{"point20", "0", "0", "0"}));
}

TEST_F(TeachTest, ReturnAsksWhenPointsWereNotExported) {
    open();
    click("Command1");
    // One answer for each click: the first "no" keeps the teach window open, the second "yes"
    // leaves without exporting.
    h.prompts.answers = {false, true};
    click("OKButton");
    EXPECT_EQ(h.prompts.asked, QStringList{"提示|坐标还没导出.是否返回?"});
    EXPECT_TRUE(teach->isVisible());
    EXPECT_FALSE(h.window->isVisible());
    click("OKButton");
    EXPECT_EQ(h.prompts.asked.size(), 2);
    EXPECT_TRUE(h.window->isVisible());
    EXPECT_TRUE(!teach || !teach->isVisible());
    EXPECT_EQ(h.window->pointTable()->text(1, 1), "");  // the points are lost
}

// Only the return button asks about unexported points. The close box drops them without a question
// but still has to bring back the main window, which would otherwise stay hidden.
TEST_F(TeachTest, CloseBoxShowsTheMainWindowWithoutAsking) {
    open();
    click("Command1");
    teach->close();
    EXPECT_TRUE(h.prompts.asked.isEmpty());
    EXPECT_TRUE(h.window->isVisible());
}

TEST_F(TeachTest, CellEditorWritesOnLeavingAndEnterDoesNothing) {
    open();
    // Focus changes reach the editor only in an active window, and leaving the editor is what
    // writes the cell.
    QApplication::setActiveWindow(teach);
    FlexGrid *grid = teach->teachTable();
    auto *text4 = find<QLineEdit>("Text4");
    // The model counts without the heading row and column, so index (2, 2) is the cell that the
    // grid's own text() calls (3, 3).
    const QRect cell = grid->visualRect(grid->model()->index(2, 2));
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, cell.center());
    QTest::mouseDClick(grid->viewport(), Qt::LeftButton, {}, cell.center());
    ASSERT_TRUE(text4->isVisible());
    text4->setText("77");
    QTest::keyClick(text4, Qt::Key_Return);
    // Enter neither closes the editor nor moves to the next row; the text is still only in the box
    // at this point.
    EXPECT_TRUE(text4->isVisible());
    EXPECT_EQ(grid->row(), 3);
    // Taking the focus away writes the text into the cell and hides the editor.
    grid->setFocus();
    EXPECT_EQ(grid->text(3, 3), "77");
    EXPECT_TRUE(text4->isHidden());
    // With the editor gone, Enter on the grid itself must not move the current row either.
    QTest::keyClick(grid, Qt::Key_Return);
    EXPECT_EQ(grid->row(), 3);
}

}  // namespace
}  // namespace formdemo::test
