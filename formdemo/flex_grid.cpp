/*
 * Presents a QTableWidget in grid coordinates where row 0 and column 0 are the headers, so grid
 * cell (2, 3) is table item (1, 2). The reading and writing methods shift by one and send header
 * coordinates to the header items. The corner has no item in the table, so its text is kept in a
 * member.
 */
#include "flex_grid.h"

#include "twips.h"

#include <QHeaderView>
#include <QKeyEvent>

namespace formdemo {
namespace {

constexpr int kPointColumns = 3;
constexpr int kRowHeightTwips = 300;

QTableWidgetItem *HeaderItem(const QString &text) {
    auto *item = new QTableWidgetItem(text);
    item->setTextAlignment(Qt::AlignCenter);
    return item;
}

}  // namespace

FlexGrid::FlexGrid(QWidget *parent) : QTableWidget(parent) {
    setColumnCount(kPointColumns);
    // Header items are made up front because setText writes to them without checking that they
    // exist.
    for (int col = 0; col < kPointColumns; ++col) setHorizontalHeaderItem(col, HeaderItem({}));
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setCornerButtonEnabled(false);
    horizontalHeader()->setSectionsClickable(false);
    verticalHeader()->setSectionsClickable(false);
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    verticalHeader()->setMinimumSectionSize(1);
    verticalHeader()->setDefaultSectionSize(TwipsY(this, kRowHeightTwips));
    horizontalHeader()->setFixedHeight(TwipsY(this, kRowHeightTwips));
}

int FlexGrid::rows() const { return rowCount() + 1; }

void FlexGrid::setRows(int rows) {
    const int before = rowCount();
    setRowCount(rows - 1);
    // Only added rows need a label item: going from 3 grid rows to 6 raises the table from 2 to 5
    // rows and fills 2 to 4. When the grid shrinks, the loop does not run.
    for (int row = before; row < rowCount(); ++row) setVerticalHeaderItem(row, HeaderItem({}));
}

QString FlexGrid::text(int row, int col) const {
    if (row == 0 && col == 0) return m_corner;
    const QTableWidgetItem *cell = row == 0   ? horizontalHeaderItem(col - 1)
                                   : col == 0 ? verticalHeaderItem(row - 1)
                                              : item(row - 1, col - 1);
    return cell ? cell->text() : QString();
}

void FlexGrid::setText(int row, int col, const QString &text) {
    if (row == 0 && col == 0) {
        m_corner = text;
    } else if (row == 0) {
        horizontalHeaderItem(col - 1)->setText(text);
    } else if (col == 0) {
        verticalHeaderItem(row - 1)->setText(text);
    } else if (QTableWidgetItem *cell = item(row - 1, col - 1)) {
        cell->setText(text);
    } else {
        // Body cells get an item at their first write, which the table then owns; until then
        // text() reads them as empty.
        setItem(row - 1, col - 1, new QTableWidgetItem(text));
    }
}

// Without a current cell currentRow() is -1, and this gives 1, the first row below the header.
int FlexGrid::row() const { return std::max(currentRow(), 0) + 1; }

int FlexGrid::col() const { return std::max(currentColumn(), 0) + 1; }

void FlexGrid::setRow(int row) { setCurrentCell(row - 1, col() - 1); }

void FlexGrid::setColumnWidthsTwips(int labelWidth, int pointWidth) {
    verticalHeader()->setFixedWidth(TwipsX(this, labelWidth));
    for (int col = 0; col < kPointColumns; ++col) setColumnWidth(col, TwipsX(this, pointWidth));
}

QRect FlexGrid::cellEditorRect() const {
    // visualRect is relative to the viewport, which starts after the headers; its offset and then
    // the grid's own position lead to the parent's coordinates.
    const QRect cell = visualRect(model()->index(row() - 1, col() - 1)).translated(viewport()->geometry().topLeft());
    return {geometry().left() + cell.left() + TwipsX(this, 25), geometry().top() + cell.top() + TwipsY(this, 25),
            cell.width() - TwipsX(this, 10), cell.height() - TwipsY(this, 10)};
}

void FlexGrid::keyPressEvent(QKeyEvent *event) {
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        emit enterPressed();
        return;
    }
    QTableWidget::keyPressEvent(event);
}

}  // namespace formdemo
