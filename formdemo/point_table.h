// The rules of the point tables, on any grid.
#pragma once

#include "point_grid.h"

namespace formdemo {

// Header "X轴", "Y轴", "Z轴", labels point1 … point(rows-1), current row 1.
void SetUpPointTable(PointGrid &grid, int rows);

// Appends one row labelled "point" + its number.
void AddPointRow(PointGrid &grid);

// Enter in the point table: from the current row, adding a row when it is
// the last, to the next row. Returns the row it started from.
int AdvanceRow(PointGrid &grid);

// Copies every point row of `from` into `to` (empty cells included),
// adding rows to `to` where it has fewer; its later rows stay as they are.
void ExportPoints(const PointGrid &from, PointGrid &to);

}  // namespace formdemo
