// The point grid's operations and the cell editor over it, on the main
// dialog's point table.
#include "cell_editor.h"
#include "dialog_fixture.h"
#include "point_grid.h"
#include "teach_dialog.h"

#include <QHeaderView>
#include <QTest>

#include <gmock/gmock.h>

namespace dlgdemo {

namespace {

// Works on the main dialog's grid and the editor control laid over it. Grid rows and columns are
// counted with the fixed ones as 0, so the first editable cell is (1, 1).
class CellEditorTest : public DialogTest {
protected:
    PointGrid &Grid() { return main->Points(); }
    CellEditor &Editor() { return *Control<CellEditor>(main.get(), 1045); }

    void DoubleClickCell(int row, int col) { DoubleClickCell(Grid(), row, col); }
    // The Qt model does not count the fixed row and column, hence the - 1: grid cell (3, 2) is
    // model index (2, 1). An item view accepts a double click only on the cell that was pressed
    // before it, so a plain click goes first.
    static void DoubleClickCell(PointGrid &grid, int row, int col) {
        QWidget *viewport = grid.viewport();
        const QPoint at = grid.visualRect(grid.model()->index(row - 1, col - 1)).center();
        QTest::mouseClick(viewport, Qt::LeftButton, {}, at);
        QTest::mouseDClick(viewport, Qt::LeftButton, {}, at);
    }
    // Selecting everything first makes the typed text replace what the editor loaded from the
    // cell.
    void Type(const char *text) {
        Editor().selectAll();
        QTest::keyClicks(&Editor(), QString::fromUtf8(text));
    }
};

TEST_F(CellEditorTest, InitPointGridSetsUpTenLabelledPoints) {
    PointGrid &grid = Grid();
    // Ten points and the fixed row.
    EXPECT_EQ(grid.Rows(), 11);
    EXPECT_EQ(grid.TextMatrix(0, 0), "");
    EXPECT_EQ(grid.TextMatrix(0, 1), "X轴");
    EXPECT_EQ(grid.TextMatrix(0, 2), "Y轴");
    EXPECT_EQ(grid.TextMatrix(0, 3), "Z轴");
    for (int row = 1; row <= 10; ++row) {
        EXPECT_EQ(grid.TextMatrix(row, 0), QString("point%1").arg(row));
        for (int col = 1; col <= 3; ++col) EXPECT_TRUE(grid.TextMatrix(row, col).isEmpty());
    }
    // Widths are asked for in twips but kept in whole pixels. At 15 twips per pixel, 800 becomes
    // 800 / 15 * 15 = 795, while 1500 divides evenly and stays.
    const int tx = grid.TwipsPerPixelX();
    EXPECT_EQ(grid.ColWidth(0), 800 / tx * tx);
    EXPECT_EQ(grid.ColWidth(1), 1500 / tx * tx);
    EXPECT_EQ(grid.ColWidth(3), 1500 / tx * tx);
    grid.SetTextMatrix(4, 2, "12");
    // item() counts from 0 without the fixed cells, so this is the cell (4, 2) written above.
    EXPECT_EQ(grid.item(3, 1)->textAlignment(), int(Qt::AlignLeft | Qt::AlignVCenter));
}

TEST_F(CellEditorTest, TheFixedRowAndColumnAreNeverCurrent) {
    PointGrid &grid = Grid();
    EXPECT_EQ(grid.Row(), 1);
    EXPECT_EQ(grid.Col(), 1);
    // A row that is fixed or out of range is ignored: the current row stays where it was and is
    // not clamped to the nearest valid one.
    grid.SetRow(0);
    EXPECT_EQ(grid.Row(), 1);
    grid.SetRow(5);
    EXPECT_EQ(grid.Row(), 5);
    grid.SetRow(11);  // beyond the last row
    EXPECT_EQ(grid.Row(), 5);
    // The fixed cells are the headers, which stay in view when the table scrolls.
    grid.SetRow(10);
    EXPECT_TRUE(grid.horizontalHeader()->isVisible());
    EXPECT_TRUE(grid.verticalHeader()->isVisible());
    EXPECT_EQ(grid.RowPos(0), 0);
    EXPECT_EQ(grid.ColPos(0), 0);
}

TEST_F(CellEditorTest, TheEditorLiesOnTheCurrentCell) {
    PointGrid &grid = Grid();
    grid.SetTextMatrix(2, 3, "-250");
    grid.SetRow(2);
    // This Qt call counts from 0, so (1, 2) is grid cell (2, 3), the one holding -250. SetRow
    // alone would not have chosen column 3.
    grid.setCurrentCell(1, 2);
    ShowCellEditor(grid, Editor());
    ASSERT_TRUE(Editor().isVisible());
    EXPECT_EQ(Editor().text(), "-250");
    EXPECT_TRUE(Editor().hasFocus());
    const int tx = grid.TwipsPerPixelX();
    EXPECT_EQ(Editor().width(), 1500 / tx - 1);  // 99 pixels at 96 pixels per inch
    EXPECT_EQ(Editor().height(), grid.RowHeight(2) / grid.TwipsPerPixelY() - 1);
    // visualRect is relative to the viewport and the editor's geometry to the dialog, so the
    // rectangle is moved into dialog coordinates. Just the corner is compared, as the editor is a
    // pixel smaller than the cell.
    const QRect cell =
        grid.visualRect(grid.model()->index(1, 2)).translated(grid.viewport()->mapTo(main.get(), QPoint()));
    EXPECT_EQ(Editor().geometry().topLeft(), cell.topLeft());
}

TEST_F(CellEditorTest, DoubleClickEditsAndLosingTheFocusCommits) {
    Grid().SetTextMatrix(3, 2, "7");
    DoubleClickCell(3, 2);
    ASSERT_TRUE(Editor().isVisible());
    EXPECT_EQ(Editor().text(), "7");
    Type("1234");
    // Moving the focus to another control is what commits the text; no key is pressed.
    Control(main.get(), 1044)->setFocus();
    EXPECT_FALSE(Editor().isVisible());
    EXPECT_EQ(Grid().TextMatrix(3, 2), "1234");
    // A snapshot row holds no label, so index 1 is grid column 2.
    EXPECT_EQ(Grid().Snapshot().Row(3)[1], "1234");
}

TEST_F(CellEditorTest, EnterMovesDownAndLeavingTheLastRowAppendsOne) {
    DoubleClickCell(9, 1);
    Type("900");
    QTest::keyClick(&Editor(), Qt::Key_Return);
    EXPECT_EQ(Grid().TextMatrix(9, 1), "900");
    EXPECT_EQ(Grid().Row(), 10);
    EXPECT_EQ(Grid().Col(), 1);
    ASSERT_TRUE(Editor().isVisible());
    Type("1000");
    // Key_Enter is the keypad key, and it must act like Key_Return above. Leaving row 10 raises
    // the row count from 11 to 12, and the editor opens empty on the new row.
    QTest::keyClick(&Editor(), Qt::Key_Enter);
    EXPECT_EQ(Grid().TextMatrix(10, 1), "1000");
    EXPECT_EQ(Grid().Rows(), 12);
    EXPECT_EQ(Grid().TextMatrix(11, 0), "point11");
    EXPECT_EQ(Grid().Row(), 11);
    EXPECT_TRUE(Editor().isVisible());
    EXPECT_TRUE(Editor().hasFocus());
    EXPECT_EQ(Editor().text(), "");
    EXPECT_EQ(Grid().Snapshot().RowCount(), 12);
    // Enter in the editor must not reach the dialog and close it.
    EXPECT_TRUE(main->isVisible());
}

// Escape while typing in a cell editor cancels the edit only; on the dialog
// itself it closes the dialog as usual: the teach dialog alone, or the main
// dialog, which closes the device and ends the program.
TEST_F(CellEditorTest, EscapeInTheEditorCancelsTheEditAndOnTheDialogClosesIt) {
    // The device has to be open, or the checks below could not tell which dialog closes it.
    Connect();
    auto *teach = Open<TeachDialog>(1007);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(teach));
    struct Case {
        QDialog *dialog;
        int grid, editor;
    };
    // The teach dialog goes first, because closing the main dialog ends the device connection that
    // the first round still checks.
    for (const Case c : {Case{teach, 1018, 1046}, Case{main.get(), 1000, 1045}}) {
        SCOPED_TRACE(c.dialog->windowTitle().toStdString());
        // Widgets get the keyboard focus only in the active window, and the editor depends on
        // focus.
        c.dialog->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(c.dialog));
        auto *grid = Control<PointGrid>(c.dialog, c.grid);
        auto *editor = Control<CellEditor>(c.dialog, c.editor);
        grid->SetTextMatrix(3, 2, "7");
        DoubleClickCell(*grid, 3, 2);
        ASSERT_TRUE(editor->isVisible());
        editor->selectAll();
        QTest::keyClicks(editor, "1234");
        QTest::keyClick(editor, Qt::Key_Escape);
        EXPECT_FALSE(editor->isVisible());
        EXPECT_EQ(grid->TextMatrix(3, 2), "7");
        EXPECT_EQ(grid->Snapshot().Row(3)[1], "7");
        EXPECT_TRUE(c.dialog->isVisible());
        EXPECT_TRUE(layer.IsConnected());

        // The teach dialog is deleted when it closes, so the result is kept in a local flag
        // instead of being asked of the dialog afterwards.
        bool finished = false;
        QObject::connect(c.dialog, &QDialog::finished, c.dialog, [&finished] { finished = true; });
        grid->setFocus();
        QTest::keyClick(grid, Qt::Key_Escape);
        EXPECT_TRUE(finished);
        // Only the pointers are compared, so a dialog on its way to deletion is not touched. The
        // device stays open after the teach dialog and is closed after the main one.
        EXPECT_EQ(layer.IsConnected(), c.dialog == teach);
        if (c.dialog == teach) {
            teach = nullptr;  // deleted on close
            QApplication::processEvents();
            EXPECT_TRUE(main->isVisible());
        }
    }
    const auto calls = library.Calls();
    // Two dialogs were closed but the library saw a single Close, the main dialog's.
    EXPECT_EQ(std::count_if(calls.begin(), calls.end(), [](const LibraryCall &c) { return c.fn == LibraryFn::Close; }),
              1);
    EXPECT_THAT(prompts.messages, ::testing::IsEmpty());
}

}  // namespace

}  // namespace dlgdemo
