// What the program needs of a point table grid: a fixed header row 0 and a
// fixed label column 0, cells addressed by row and column, and a current
// cell. The widget (flex_grid.h) and test grids implement it.
#pragma once

#include <QString>

namespace formdemo {

class PointGrid {
public:
    virtual ~PointGrid() = default;

    virtual int rows() const = 0;        // header row included
    virtual void setRows(int rows) = 0;  // new rows come empty
    virtual QString text(int row, int col) const = 0;
    virtual void setText(int row, int col, const QString &text) = 0;
    virtual int row() const = 0;  // the current cell
    virtual int col() const = 0;
    virtual void setRow(int row) = 0;
};

}  // namespace formdemo
