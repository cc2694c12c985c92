// The point table widget: a table whose header row and label column are
// the grid's fixed row 0 and column 0. Cells are edited through a text box
// of the window laid over them, never in place.
#pragma once

#include "point_grid.h"

#include <QTableWidget>

namespace formdemo {

class FlexGrid final : public QTableWidget, public PointGrid {
    Q_OBJECT
public:
    explicit FlexGrid(QWidget *parent);

    int rows() const override;
    void setRows(int rows) override;
    QString text(int row, int col) const override;
    void setText(int row, int col, const QString &text) override;
    int row() const override;
    int col() const override;
    void setRow(int row) override;

    // Column 0 and the three point columns, in twips.
    void setColumnWidthsTwips(int labelWidth, int pointWidth);
    // Where the window's cell editor goes over the current cell, in the
    // coordinates of the grid's parent: 25 twips in, 10 twips smaller.
    QRect cellEditorRect() const;

signals:
    void enterPressed();

protected:
    void keyPressEvent(QKeyEvent *event) override;

private:
    QString m_corner;
};

}  // namespace formdemo
