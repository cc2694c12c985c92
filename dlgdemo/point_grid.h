// point_grid.h - the grid that holds a point table.
//
// A QTableWidget with the operations of the outside grid control the tables
// were designed for, under that control's property names: row 0 (the column
// headers) and column 0 (the row labels) are fixed, always visible and never
// current; rows and columns count them; widths, heights and positions are in
// twips (1/1440 inch) and are measured inside the grid's 2-pixel border.
#pragma once

#include "point_rows.h"

#include <QTableWidget>

#include <vector>

namespace dlgdemo {

class PointGrid : public QTableWidget {
    Q_OBJECT

public:
    static constexpr int kColumns = 4;

    explicit PointGrid(QWidget *parent = nullptr);

    int Rows() const;                             // header row included
    void SetRows(int rows);                       // at least 1
    void SetRow(int row);                         // makes a row current, same column
    int Row() const;                              // current row, 1 and up
    int Col() const;                              // current column, 1 and up
    void SetColAlignment(int col, int16_t code);  // the control's codes 0..9
    int ColWidth(int col, int band = 0) const;    // twips
    void SetColWidth(int col, int band, int twips);
    int RowHeight(int row) const;  // twips
    QString TextMatrix(int row, int col) const;
    void SetTextMatrix(int row, int col, const QString &text);
    int RowPos(int row) const;  // twips from the top, inside the border
    int ColPos(int col) const;  // twips from the left, inside the border

    // Twips per pixel of the screen, as integers (15 at 96 pixels per inch).
    int TwipsPerPixelX() const;
    int TwipsPerPixelY() const;

    // The position texts, kept current for the run worker.
    const PointSnapshot &Snapshot() const { return m_snapshot; }

signals:
    // The operator double-clicked a cell (after it became current).
    void DoubleClicked();

private:
    QTableWidgetItem *CellItem(int row, int col);

    static constexpr int kBorder = 2;
    std::vector<Qt::Alignment> m_alignment = std::vector<Qt::Alignment>(kColumns, Qt::AlignLeft | Qt::AlignVCenter);
    QString m_corner;
    QColor m_cellBackground;
    PointSnapshot m_snapshot;
};

}  // namespace dlgdemo
