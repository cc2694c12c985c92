/*
 * Sets up, extends and copies point tables through the PointGrid interface alone, with headings in
 * row 0 and column 0 and the coordinates in columns 1 to 3.
 */
#include "point_table.h"

namespace formdemo {
namespace {

QString Label(int row) { return QStringLiteral("point") + QString::number(row); }

}  // namespace

void SetUpPointTable(PointGrid &grid, int rows) {
    grid.setRows(rows);
    grid.setText(0, 1, QStringLiteral("X轴"));
    grid.setText(0, 2, QStringLiteral("Y轴"));
    grid.setText(0, 3, QStringLiteral("Z轴"));
    for (int row = 1; row < rows; ++row) grid.setText(row, 0, Label(row));
    grid.setRow(1);
}

void AddPointRow(PointGrid &grid) {
    grid.setRows(grid.rows() + 1);
    // rows() is read again after the growth: a grid of 6 rows now has 7, and the new row 6 becomes
    // "point6".
    grid.setText(grid.rows() - 1, 0, Label(grid.rows() - 1));
}

int AdvanceRow(PointGrid &grid) {
    const int editRow = grid.row();
    // The next row has to exist before setRow selects it.
    if (grid.rows() == editRow + 1) AddPointRow(grid);
    grid.setRow(editRow + 1);
    return editRow;
}

void ExportPoints(const PointGrid &from, PointGrid &to) {
    const int points = from.rows() - 1;
    for (int row = 1; row <= points; ++row) {
        // Adding one row is enough because row rises by one each time, provided `to` already has
        // its header row.
        if (to.rows() < row + 1) {
            to.setRows(to.rows() + 1);
            to.setText(row, 0, Label(row));
        }
        for (int col = 1; col <= 3; ++col) to.setText(row, col, from.text(row, col));
    }
}

}  // namespace formdemo
