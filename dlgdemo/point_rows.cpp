/*
 * Holds the point texts behind one mutex, which each method locks for its whole access. SetText
 * changes one cell per lock, so a reader can meet a row with only some of its cells updated.
 */
#include "point_rows.h"

namespace dlgdemo {

int PointSnapshot::RowCount() const {
    std::lock_guard guard(m_mutex);
    return static_cast<int>(m_rows.size());
}

PointTexts PointSnapshot::Row(int row) const {
    std::lock_guard guard(m_mutex);
    if (row < 0 || row >= static_cast<int>(m_rows.size())) return {};
    return m_rows[static_cast<size_t>(row)];
}

void PointSnapshot::SetRowCount(int rows) {
    std::lock_guard guard(m_mutex);
    m_rows.resize(static_cast<size_t>(std::max(rows, 0)));
}

void PointSnapshot::SetText(int row, int column, const QString &text) {
    // Column 1 is stored at index 0 and column 3 at index 2.
    if (column < 1 || column > 3) return;
    std::lock_guard guard(m_mutex);
    if (row >= 0 && row < static_cast<int>(m_rows.size()))
        m_rows[static_cast<size_t>(row)][static_cast<size_t>(column - 1)] = text;
}

}  // namespace dlgdemo
