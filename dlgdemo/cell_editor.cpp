/*
 * Lets one line edit serve as the editor for the cells of a point grid. A double click places it
 * over the current cell; losing focus or pressing Enter writes its text back, and Escape restores
 * the cell's text. The grid's current row and column are the shared state that says which cell is
 * being edited, so they must not move before the text is committed.
 */
#include "cell_editor.h"

#include "point_grid.h"

#include <QApplication>
#include <QDialog>
#include <QFocusEvent>
#include <QKeyEvent>

namespace dlgdemo {

void CellEditor::focusOutEvent(QFocusEvent *event) {
    QLineEdit::focusOutEvent(event);
    // A pop-up such as the editor's own context menu takes the focus only for a while; committing
    // then would hide the editor under it.
    if (event->reason() != Qt::PopupFocusReason) emit FocusLost();
}

QString PointLabel(int row) { return QStringLiteral("point") + QString::number(row); }

void InitPointGrid(PointGrid &grid) {
    grid.SetRows(11);
    grid.SetColWidth(0, -1, 800);
    for (int col = 1; col <= 3; ++col) {
        grid.SetColWidth(col, -1, 1500);
        grid.SetColAlignment(col, 1);
    }
    grid.SetTextMatrix(0, 1, QStringLiteral("X轴"));
    grid.SetTextMatrix(0, 2, QStringLiteral("Y轴"));
    grid.SetTextMatrix(0, 3, QStringLiteral("Z轴"));
    for (int row = 1; row <= 10; ++row) grid.SetTextMatrix(row, 0, PointLabel(row));
}

void ShowCellEditor(PointGrid &grid, QLineEdit &editor) {
    const int col = grid.Col();
    const int row = grid.Row();
    if (row == 0 || row > grid.Rows()) return;
    const QPoint g = grid.mapTo(editor.parentWidget(), QPoint(0, 0));
    const int tx = grid.TwipsPerPixelX();
    const int ty = grid.TwipsPerPixelY();
    // Grid measures are in twips. At 15 per pixel, a column at 900 that is 1500 wide gives left 61
    // and right 160, so the editor covers 99 pixels.
    const int left = grid.ColPos(col) / tx + 1;
    const int top = grid.RowPos(row) / ty + 1;
    const int right = left + grid.ColWidth(col, 0) / tx - 1;
    const int bottom = top + grid.RowHeight(row) / ty - 1;
    // right and bottom are exclusive edges, as a window rectangle's are.
    const QRect cell = QRect(QPoint(left, top), QPoint(right - 1, bottom - 1)).translated(g.x() + 1, g.y() + 1);
    editor.setText(grid.TextMatrix(row, col));
    editor.setGeometry(cell);
    editor.raise();
    editor.show();
    editor.setFocus(Qt::OtherFocusReason);
}

void CommitCellEdit(PointGrid &grid, QLineEdit &editor) {
    grid.SetTextMatrix(grid.Row(), grid.Col(), editor.text());
    editor.hide();
}

// The editor takes back the cell's text first: hiding it moves the focus
// away, which commits what it holds.
void CancelCellEdit(PointGrid &grid, QLineEdit &editor) {
    editor.setText(grid.TextMatrix(grid.Row(), grid.Col()));
    editor.hide();
}

void EnterInCellEditor(PointGrid &grid, QLineEdit &editor) {
    const int row = grid.Row();
    // Commit before SetRow below, because the commit writes to whatever cell is current.
    CommitCellEdit(grid, editor);
    if (row == grid.Rows() - 1) {
        // The row count includes heading row 0: Enter in row 10 of 11 grows the grid to 12 rows
        // and labels the new one point11.
        grid.SetRows(row + 2);
        grid.SetTextMatrix(row + 1, 0, PointLabel(row + 1));
    }
    grid.SetRow(row + 1);
    ShowCellEditor(grid, editor);
}

namespace {

// Sees every key press of the application first and takes Enter within one
// dialog (not its pop-ups, nor other windows), and Escape in its open cell
// editor; Escape elsewhere keeps the dialog's own meaning.
class CellEditingKeys : public QObject {
public:
    CellEditingKeys(QDialog &dialog, PointGrid &grid, CellEditor &editor)
        : QObject(&dialog), m_dialog(dialog), m_grid(grid), m_editor(editor) {
        // The dialog is this object's parent, so the filter goes away with it.
        qApp->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override {
        // Qt may also offer the key to non-widget objects such as the window; skipping them keeps
        // the QWidget cast below valid.
        if (event->type() != QEvent::KeyPress || !watched->isWidgetType()) return false;
        const int key = static_cast<QKeyEvent *>(event)->key();
        const bool inEditor = watched == &m_editor && m_editor.isVisible();
        if (key == Qt::Key_Escape && inEditor) {
            CancelCellEdit(m_grid, m_editor);
            return true;
        }
        if (key != Qt::Key_Return && key != Qt::Key_Enter) return false;
        if (static_cast<QWidget *>(watched)->window() != &m_dialog) return false;
        if (inEditor) EnterInCellEditor(m_grid, m_editor);
        // Enter is swallowed even outside the editor, so it never presses the dialog's default
        // button.
        return true;
    }

private:
    QDialog &m_dialog;
    PointGrid &m_grid;
    CellEditor &m_editor;
};

}  // namespace

void BindCellEditing(QDialog &dialog, PointGrid &grid, CellEditor &editor) {
    // The captured references are the sender and the context object, so Qt drops the connection
    // when either is destroyed.
    QObject::connect(&grid, &PointGrid::DoubleClicked, &editor, [&grid, &editor] { ShowCellEditor(grid, editor); });
    QObject::connect(&editor, &CellEditor::FocusLost, &grid, [&grid, &editor] { CommitCellEdit(grid, editor); });
    new CellEditingKeys(dialog, grid, editor);
}

}  // namespace dlgdemo
