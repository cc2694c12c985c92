/*
 * Lays one text box over a grid cell. Opening stores the cell in the caller's row and col; the
 * caller passes them back on closing, so the text returns there even if the current cell has
 * moved.
 */
#include "cell_editor.h"

#include "flex_grid.h"

#include <QLineEdit>

namespace formdemo {

void OpenCellEditor(FlexGrid &grid, QLineEdit &editor, int &row, int &col) {
    editor.hide();
    row = grid.row();
    col = grid.col();
    editor.setText(grid.text(row, col));
    editor.setGeometry(grid.cellEditorRect());  // MoveEdit
    editor.show();
    editor.raise();
    editor.setFocus();
}

void CloseCellEditor(FlexGrid &grid, QLineEdit &editor, int row, int col) {
    grid.setText(row, col, editor.text());
    editor.hide();
}

}  // namespace formdemo
