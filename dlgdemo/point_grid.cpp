#include "point_grid.h"

#include <QHeaderView>

namespace dlgdemo {

namespace {

// The grid control's alignment codes: left, centre, right by top, centre,
// bottom; 9 is its "general" alignment, which puts text on the left.
Qt::Alignment AlignmentOfCode(int16_t code) {
    static constexpr Qt::Alignment kHorizontal[] = {Qt::AlignLeft, Qt::AlignHCenter, Qt::AlignRight};
    static constexpr Qt::Alignment kVertical[] = {Qt::AlignTop, Qt::AlignVCenter, Qt::AlignBottom};
    if (code < 0 || code > 8) return Qt::AlignLeft | Qt::AlignVCenter;
    return kHorizontal[code / 3] | kVertical[code % 3];
}

constexpr int kDefaultRowTwips = 240;  // the control's row height at a 9-point font

}  // namespace

PointGrid::PointGrid(QWidget *parent) : QTableWidget(parent) {
    setColumnCount(kColumns - 1);
    setFrameStyle(QFrame::Panel | QFrame::Sunken);
    setLineWidth(kBorder);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setSelectionBehavior(QAbstractItemView::SelectItems);
    setCornerButtonEnabled(false);
    setTabKeyNavigation(false);
    for (QHeaderView *header : {horizontalHeader(), verticalHeader()}) {
        header->setSectionsClickable(false);
        header->setHighlightSections(false);
        header->setSectionResizeMode(QHeaderView::Fixed);
        header->setMinimumSectionSize(1);
    }
    verticalHeader()->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    // Beyond the last row and column the grid shows its grey background;
    // the cells keep the usual base colour (see SetRows).
    m_cellBackground = palette().color(QPalette::Base);
    QPalette background = palette();
    background.setColor(QPalette::Base, palette().color(QPalette::Mid));
    setPalette(background);
    const int rowPixels = kDefaultRowTwips / TwipsPerPixelY();
    verticalHeader()->setDefaultSectionSize(rowPixels);
    horizontalHeader()->setFixedHeight(rowPixels);
    for (int col = 1; col < kColumns; ++col) setHorizontalHeaderItem(col - 1, new QTableWidgetItem);
    SetRows(2);
    connect(this, &QTableWidget::cellDoubleClicked, this, [this] { emit DoubleClicked(); });
}

int PointGrid::TwipsPerPixelX() const { return 1440 / logicalDpiX(); }
int PointGrid::TwipsPerPixelY() const { return 1440 / logicalDpiY(); }

int PointGrid::Rows() const { return rowCount() + 1; }

void PointGrid::SetRows(int rows) {
    rows = std::max(rows, 1);
    const int old = rowCount();
    setRowCount(rows - 1);
    for (int r = old; r < rows - 1; ++r) {
        setVerticalHeaderItem(r, new QTableWidgetItem);  // an empty label, not a number
        for (int col = 1; col < kColumns; ++col) {
            auto *cell = new QTableWidgetItem;
            cell->setTextAlignment(m_alignment[static_cast<size_t>(col)]);
            cell->setBackground(m_cellBackground);
            setItem(r, col - 1, cell);
        }
    }
    m_snapshot.SetRowCount(rows);
    if (rows > 1 && !currentIndex().isValid()) setCurrentCell(0, 0);
}

void PointGrid::SetRow(int row) {
    if (row >= 1 && row < Rows()) setCurrentCell(row - 1, Col() - 1);
}

int PointGrid::Row() const { return currentIndex().isValid() ? currentRow() + 1 : 1; }
int PointGrid::Col() const { return currentIndex().isValid() ? currentColumn() + 1 : 1; }

void PointGrid::SetColAlignment(int col, int16_t code) {
    if (col < 0 || col >= kColumns) return;
    // Like the control's, the alignment is that of the column's non-fixed
    // cells; the labels of column 0 are fixed.
    m_alignment[static_cast<size_t>(col)] = AlignmentOfCode(code);
    if (col == 0) return;
    for (int r = 0; r < rowCount(); ++r) {
        if (QTableWidgetItem *cell = item(r, col - 1)) cell->setTextAlignment(m_alignment[static_cast<size_t>(col)]);
    }
}

// Band 0 reads and band -1 writes the width of the whole column; the point
// tables have no other bands.
int PointGrid::ColWidth(int col, int /*band*/) const {
    if (col == 0) return verticalHeader()->width() * TwipsPerPixelX();
    return columnWidth(col - 1) * TwipsPerPixelX();
}

void PointGrid::SetColWidth(int col, int /*band*/, int twips) {
    const int pixels = twips / TwipsPerPixelX();
    if (col == 0)
        verticalHeader()->setFixedWidth(pixels);
    else if (col < kColumns)
        setColumnWidth(col - 1, pixels);
}

int PointGrid::RowHeight(int row) const {
    const int pixels = row == 0 ? horizontalHeader()->height() : rowHeight(row - 1);
    return pixels * TwipsPerPixelY();
}

QString PointGrid::TextMatrix(int row, int col) const {
    if (row == 0 && col == 0) return m_corner;
    const QTableWidgetItem *cell = row == 0   ? horizontalHeaderItem(col - 1)
                                   : col == 0 ? verticalHeaderItem(row - 1)
                                              : item(row - 1, col - 1);
    return cell ? cell->text() : QString();
}

void PointGrid::SetTextMatrix(int row, int col, const QString &text) {
    if (row < 0 || row >= Rows() || col < 0 || col >= kColumns) return;
    if (row == 0 && col == 0) {
        m_corner = text;
        return;
    }
    CellItem(row, col)->setText(text);
    m_snapshot.SetText(row, col, text);
}

int PointGrid::RowPos(int row) const {
    const int pixels = row == 0 ? horizontalHeader()->y() : viewport()->y() + rowViewportPosition(row - 1);
    return (pixels - kBorder) * TwipsPerPixelY();
}

int PointGrid::ColPos(int col) const {
    const int pixels = col == 0 ? verticalHeader()->x() : viewport()->x() + columnViewportPosition(col - 1);
    return (pixels - kBorder) * TwipsPerPixelX();
}

QTableWidgetItem *PointGrid::CellItem(int row, int col) {
    if (row == 0) return horizontalHeaderItem(col - 1);
    if (col == 0) return verticalHeaderItem(row - 1);
    return item(row - 1, col - 1);  // every cell has its item from SetRows
}

}  // namespace dlgdemo
