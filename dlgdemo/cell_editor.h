// cell_editor.h - setting up a point grid and editing its cells with a
// one-line edit box of the dialog laid over the current cell.
#pragma once

#include <QLineEdit>

class QDialog;

namespace dlgdemo {

class PointGrid;

// The edit box that edits a grid's cells; it reports when it loses the
// keyboard focus (not to a pop-up menu of its own).
class CellEditor : public QLineEdit {
    Q_OBJECT

public:
    using QLineEdit::QLineEdit;

signals:
    void FocusLost();

protected:
    void focusOutEvent(QFocusEvent *event) override;
};

// 11 rows (header and point1 to point10), column widths 800/1500 twips,
// position columns aligned left-centre, headers "X轴", "Y轴", "Z轴".
void InitPointGrid(PointGrid &grid);
// Opens the editor on the current cell with that cell's text.
void ShowCellEditor(PointGrid &grid, QLineEdit &editor);
// Writes the editor's text into the current cell and hides the editor.
void CommitCellEdit(PointGrid &grid, QLineEdit &editor);
// Escape in the editor: hides it; the cell keeps its text.
void CancelCellEdit(PointGrid &grid, QLineEdit &editor);
// Enter in the editor: commit, append a labelled row when leaving the last
// row, and open the editor on the cell below.
void EnterInCellEditor(PointGrid &grid, QLineEdit &editor);

// The label of point row `row`: "point%d".
QString PointLabel(int row);

// Wires a dialog's grid and editor: a double-click opens the editor, losing
// the focus commits, Escape in the open editor cancels the edit (and does not
// reach the dialog, which would close), and Enter anywhere in the dialog is
// taken by the rule above (in the editor) or consumed (anywhere else), so
// Enter never presses a button of the dialog.
void BindCellEditing(QDialog &dialog, PointGrid &grid, CellEditor &editor);

}  // namespace dlgdemo
