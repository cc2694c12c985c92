// point_rows.h - the point table as the run worker sees it.
#pragma once

#include <QString>

#include <array>
#include <mutex>
#include <vector>

namespace dlgdemo {

// The X, Y and Z texts of one row.
using PointTexts = std::array<QString, 3>;

// What the run reads from a point table: the row count (header row
// included) and the texts of a row's position cells.
class PointSource {
public:
    virtual ~PointSource() = default;
    virtual int RowCount() const = 0;
    virtual PointTexts Row(int row) const = 0;
};

// A copy of a point grid's position texts that the grid keeps current on the
// window thread and the run worker reads from its own thread, so that the
// worker never touches a widget and sees an edit at the next visit of its row.
class PointSnapshot final : public PointSource {
public:
    int RowCount() const override;
    PointTexts Row(int row) const override;  // empty texts beyond the table

    void SetRowCount(int rows);
    void SetText(int row, int column, const QString &text);  // column 1..3

private:
    mutable std::mutex m_mutex;
    std::vector<PointTexts> m_rows;
};

}  // namespace dlgdemo
