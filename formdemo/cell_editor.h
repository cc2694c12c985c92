// The text box a window lays over its grid to edit one cell: it opens on the
// grid's current cell and puts its text back into the cell it opened on.
#pragma once

class QLineEdit;

namespace formdemo {

class FlexGrid;

// Moves `editor` over the current cell with that cell's text and gives it the
// focus; `row` and `col` become the cell it edits.
void OpenCellEditor(FlexGrid &grid, QLineEdit &editor, int &row, int &col);
// Writes the editor's text into the cell at `row`, `col` and hides the editor.
void CloseCellEditor(FlexGrid &grid, QLineEdit &editor, int row, int col);

}  // namespace formdemo
