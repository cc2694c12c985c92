// The main window's one-click actions and the point table editing, seen as
// the lines handed to the library and the boxes shown.
#include "flex_grid.h"
#include "harness.h"

#include <QPointer>
#include <QTemporaryDir>
#include <QTest>

namespace formdemo::test {
namespace {

// Row 0 and column 0 hold headings, so 16 rows are one heading row plus point1 to point15, and the
// current row starts on the first point.
TEST(StartUp, TableListAndState) {
    Harness h;
    auto *grid = h.find<FlexGrid>("MSHFlexGrid1");
    EXPECT_EQ(grid->rows(), 16);
    EXPECT_EQ(grid->text(0, 1), "X轴");
    EXPECT_EQ(grid->text(0, 3), "Z轴");
    EXPECT_EQ(grid->text(1, 0), "point1");
    EXPECT_EQ(grid->text(15, 0), "point15");
    EXPECT_EQ(grid->row(), 1);
    EXPECT_EQ(h.find<QComboBox>("Combo1")->currentText(), "请搜索设备");
    EXPECT_TRUE(h.session.RunStopped);
    EXPECT_EQ(h.session.PauseMicros, 1000);
    EXPECT_FALSE(h.session.Connected());
    // Building and showing the window must not touch the library.
    EXPECT_TRUE(h.recorder.calls.empty());
}

// Leaving a field is what sends its limit. The expected lines have channel flag 0 and "-", so the
// command lock is not held during these calls.
TEST(SoftLimits, LostFocusSendsADirectLineWhenConnected) {
    Harness h;
    h.connectDevice();
    h.window->activateWindow();
    // Qt delivers focus events only within the active window, so without this the focus changes
    // below could send nothing.
    QApplication::setActiveWindow(h.window.get());
    auto *text1 = h.find<QLineEdit>("Text1");
    auto *text2 = h.find<QLineEdit>("Text2");
    text1->setFocus();
    text1->setText("5000");
    text2->setFocus();  // Text1 loses the focus
    text2->setText("-20");
    // Text2 still has the focus here; its -20 goes out only when another control takes it.
    h.find("Command1")->setFocus();
    EXPECT_EQ(h.recorder.lines(), (QStringList{"WR0 - wr psoftlim 5000", "WR0 - wr nsoftlim -20"}));
}

TEST(Home, WithoutDeviceOrOriginShowsAMessage) {
    Harness h;
    h.click("Command9");
    EXPECT_EQ(h.prompts.shown, QStringList{Box("请先打开设备")});
    EXPECT_TRUE(h.recorder.calls.empty());

    h.connectDevice();
    // 0xFFF7 is 0xFFFF without 0x0008, so bit 3 alone decides the refusal.
    h.recorder.values["rd status 0"] = 0xFFF7;  // every bit but the homed one
    h.click("Command9");
    EXPECT_EQ(h.prompts.shown, QStringList{Box("请先搜寻零点")});
    EXPECT_EQ(h.recorder.lines(), QStringList{"RD0 L rd status 0"});
}

// The order matters: check the homed bit, choose the profile, read the origin, write it as the
// target, start the move. Reads use channel 0 and writes -1, all with the lock held.
TEST(Home, MovesTheAxisToItsOrigin) {
    const struct {
        const char *button;
        int axis;
    } cases[] = {{"Command9", 0}, {"Command10", 1}, {"Command11", 2}};
    for (const auto &c : cases) {
        Harness h;
        h.connectDevice();
        const QString a = QString::number(c.axis);
        h.recorder.values["rd status " + a.toStdString()] = 8;
        // The value read here must come back in "wr tgpos -1500", so the origin is taken from the
        // device and not assumed to be zero.
        h.recorder.values["rd hmposp " + a.toStdString()] = -1500;
        h.click(c.button);
        EXPECT_EQ(h.recorder.lines(),
                  (QStringList{"RD0 L rd status " + a, "WR-1 L wr profile 1 " + a, "RD0 L rd hmposp " + a,
                               "WR-1 L wr tgpos -1500 " + a, "WR-1 L wr mov -1 " + a}))
            << c.button;
        EXPECT_TRUE(h.prompts.shown.isEmpty());
    }
}

// The recorder answers 8 to a null handle, yet all three axes get their line and no box appears.
TEST(ClearErrors, SendsForEachAxisEvenWithoutDevice) {
    Harness h;
    h.click("Command12");
    EXPECT_EQ(h.recorder.lines(), (QStringList{"WR-1 L wr error 0 0", "WR-1 L wr error 0 1", "WR-1 L wr error 0 2"}));
    EXPECT_TRUE(h.prompts.shown.isEmpty());
}

// Outside a run a queued line answered 10 goes out once, and its code is
// what the sequence it belongs to sees.
TEST(QueuedLinesOutsideARun, TenIsNotRepeated) {
    Harness h;
    h.connectDevice();
    // Only the middle axis is refused: a repeat would record its line twice, and an early stop
    // would lose the line for axis 2.
    h.recorder.results["wr error 0 1"] = {RC_COMMAND_FIFO_FULL};
    h.click("Command12");
    EXPECT_EQ(h.recorder.lines(), (QStringList{"WR-1 L wr error 0 0", "WR-1 L wr error 0 1", "WR-1 L wr error 0 2"}));

    // This drops the recorded calls only; scripted values and results stay.
    h.recorder.clear();
    h.recorder.values["rd status 1"] = 8;
    h.recorder.values["rd hmposp 1"] = 250;
    h.recorder.results["wr profile 1 1"] = {RC_COMMAND_FIFO_FULL};  // ignored: the home goes on
    h.recorder.results["wr tgpos 250 1"] = {RC_COMMAND_FIFO_FULL};
    h.click("Command10");  // the move stops at the refused target
    EXPECT_EQ(h.recorder.lines(), (QStringList{"RD0 L rd status 1", "WR-1 L wr profile 1 1", "RD0 L rd hmposp 1",
                                               "WR-1 L wr tgpos 250 1"}));
    EXPECT_TRUE(h.prompts.shown.isEmpty());
}

TEST(CommandFile, SendsEveryLineAsReadBlankOnesToo) {
    Harness h;
    h.click("Command8");
    EXPECT_EQ(h.prompts.shown, QStringList{Box("请先打开设备")});
    // The device check comes before the file dialog.
    EXPECT_TRUE(h.prompts.dialogs.isEmpty());

    h.connectDevice();
    QTemporaryDir dir;
    QFile file(dir.filePath("setup.txt"));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // The CR LF ends must be stripped, the blank second line goes out as an empty command, and the
    // final CR LF must not make a fourth line.
    file.write("wr maxvel 20000 1\r\n\r\nbogus\r\n");
    file.close();
    h.prompts.file = file.fileName();
    // A refused line brings no box, as the last check confirms.
    h.recorder.results["bogus"] = {RC_BAD_ARGUMENT};
    h.click("Command8");
    // The filter itself ends in "|" and FakePrompts adds another before the extension, hence
    // "||txt".
    EXPECT_EQ(h.prompts.dialogs, QStringList{"txt(*.TXT)|*.txt|All Files (*.*)|*.*||txt"});
    EXPECT_EQ(h.recorder.lines(), (QStringList{"WR-1 L wr maxvel 20000 1", "WR-1 L ", "WR-1 L bogus"}));
    EXPECT_TRUE(h.prompts.shown.isEmpty());
}

TEST(CommandFile, CancelSendsNothingAndAnUnreadableFileSaysSo) {
    Harness h;
    h.connectDevice();
    // An empty optional stands for a cancelled dialog.
    h.prompts.file.reset();
    h.click("Command8");
    EXPECT_TRUE(h.prompts.shown.isEmpty());

    QTemporaryDir dir;
    // The folder exists but this file was never created, so it cannot be opened.
    h.prompts.file = dir.filePath("gone.txt");
    h.click("Command8");
    EXPECT_EQ(h.prompts.shown, QStringList{Box(CommandFileUnreadable(*h.prompts.file))});
    EXPECT_TRUE(h.recorder.calls.empty());
}

TEST(PointTable, EnterOnTheLastRowAddsARowElseMovesDown) {
    Harness h;
    auto *grid = h.find<FlexGrid>("MSHFlexGrid1");
    grid->setFocus();
    grid->setRow(3);
    QTest::keyClick(grid, Qt::Key_Return);
    EXPECT_EQ(grid->row(), 4);
    EXPECT_EQ(grid->rows(), 16);
    // Row 15 is the last of rows 0 to 15, so Enter adds row 16 and moves onto it. Key_Enter is the
    // keypad key and Key_Return the main one; both must work.
    grid->setRow(15);
    QTest::keyClick(grid, Qt::Key_Enter);
    EXPECT_EQ(grid->rows(), 17);
    EXPECT_EQ(grid->text(16, 0), "point16");
    EXPECT_EQ(grid->row(), 16);
    QTest::keyClick(grid, Qt::Key_A);  // other keys do nothing of ours
    EXPECT_EQ(grid->rows(), 17);
}

TEST(PointTable, CellEditorOverTheCell) {
    Harness h;
    QApplication::setActiveWindow(h.window.get());
    auto *grid = h.find<FlexGrid>("MSHFlexGrid1");
    auto *text11 = h.find<QLineEdit>("Text11");
    EXPECT_TRUE(text11->isHidden());
    grid->setText(2, 2, "42");

    // Model indexes leave out the heading row and column, so index (1, 1) is grid cell (2, 2),
    // which holds "42".
    const QRect cell = grid->visualRect(grid->model()->index(1, 1));
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, cell.center());
    QTest::mouseDClick(grid->viewport(), Qt::LeftButton, {}, cell.center());
    ASSERT_TRUE(text11->isVisible());
    EXPECT_EQ(text11->text(), "42");
    // The cell rectangle is in viewport coordinates and must be mapped before it is compared with
    // the editor's place, within 3 pixels.
    const QRect inWindow(grid->viewport()->mapTo(h.window.get(), cell.topLeft()), cell.size());
    EXPECT_TRUE(inWindow.adjusted(-3, -3, 3, 3).contains(text11->geometry())) << inWindow.x();

    // Enter writes the text, hides the editor and moves down.
    text11->setText("5000");
    QTest::keyClick(text11, Qt::Key_Return);
    EXPECT_EQ(grid->text(2, 2), "5000");
    EXPECT_TRUE(text11->isHidden());
    EXPECT_EQ(grid->row(), 3);

    // Leaving the editor writes the text as well.
    const QRect next = grid->visualRect(grid->model()->index(3, 0));
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, next.center());
    QTest::mouseDClick(grid->viewport(), Qt::LeftButton, {}, next.center());
    ASSERT_TRUE(text11->isVisible());
    text11->setText("-7");
    // Losing the focus stores the text as Enter does, but the current row stays at 4.
    grid->setFocus();
    EXPECT_EQ(grid->text(4, 1), "-7");
    EXPECT_TRUE(text11->isHidden());
    EXPECT_EQ(grid->row(), 4);
}

// Closing the window calls Close exactly once, with a null handle if nothing was opened.
TEST(ProgramEnd, ClosesTheDeviceAlsoWhenNoneIsConnected) {
    {
        Harness h;
        h.window->close();
        EXPECT_EQ(h.recorder.all(), QStringList{"Close"});
        EXPECT_EQ(h.recorder.calls[0].handle, nullptr);
    }
    Harness h;
    h.connectDevice();
    h.click("Command7");  // the parameter window goes with the main window
    // The pointer turns null if closing deletes the dialog, so the later check accepts a deleted
    // or a hidden one.
    QPointer<QWidget> parameters = h.find("Dialog2");
    h.recorder.clear();
    h.window->close();
    EXPECT_EQ(h.recorder.all(), QStringList{"Close"});
    EXPECT_EQ(h.recorder.calls[0].handle, RecordingTable::Handle());
    EXPECT_FALSE(h.session.Connected());
    EXPECT_TRUE(!parameters || !parameters->isVisible());
    h.recorder.clear();
    // ClearErrors shows that this button sends even without a device, so silence here comes from
    // the close itself.
    h.click("Command12");  // nothing reaches the library any more
    EXPECT_TRUE(h.recorder.calls.empty());
}

}  // namespace
}  // namespace formdemo::test
