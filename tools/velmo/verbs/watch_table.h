// The table `velmo watch` draws on a terminal, fitted to its width: one row
// per sample when every column fits, else a row per axis with a column per
// name (a global parameter's value on the first row only). `status` and
// `error` show their flag letters beside the number, as `velmo sim` does.
#pragma once

#include "dictionary_view.h"

#include <string>
#include <vector>

namespace velmo::console {

struct WatchColumn {
    const ParamView *param;
    int axis;
    std::string title;  // "pos[0]", or a global parameter's name
};

// A value as the table shows it.
std::string TableCell(const ParamView &param, long long value);

// The flag letters of `status` and `error` and what each means.
std::string FlagLegend();

class WatchTable {
public:
    // `width`: the terminal's columns; 0 when unknown (taken as 80).
    WatchTable(const std::vector<WatchColumn> &columns, int width);
    bool PerAxis() const { return m_perAxis; }
    int Width() const { return m_width; }
    std::vector<std::string> Header() const;
    // One sample, `values` in the order of the columns.
    std::vector<std::string> Rows(const std::vector<long long> &values, double seconds) const;

private:
    struct Cell {
        std::string title;
        size_t width;
    };
    std::string Fit(std::string line) const;

    const std::vector<WatchColumn> &m_columns;
    int m_width;
    bool m_perAxis = false;
    std::vector<Cell> m_cells;              // one row: a cell per column; per axis: per name, then per global
    std::vector<int> m_axes;                // per axis: the axes, in order
    std::vector<std::vector<int>> m_index;  // per axis: [axis row][cell] -> column, -1 for none
};

}  // namespace velmo::console
