/*
 * Lays out samples as lines of right-aligned cells that stay narrower than the terminal. The
 * constructor makes all layout decisions once, choosing one row per sample or one per axis and
 * fixing the cell widths. Header and Rows then only fill in that plan, so their columns line up
 * from sample to sample. In the per-axis form an index leads from each table position back to the
 * caller's column, whose number also selects the value. A new width needs a new object.
 */
#include "watch_table.h"

#include "velmo/protocol/axis_flags.h"
#include "watch_format.h"

#include <algorithm>
#include <cstdio>

namespace velmo::console {
namespace {

constexpr size_t kTimeWidth = 6;  // "  12.3"
constexpr size_t kAxisWidth = 4;

// Which flags a parameter's bits are: -1 none, 0 status, 1 error.
int FlagWord(const ParamView &param) {
    if (param.name == "status") return 0;
    if (param.name == "error") return 1;
    return -1;
}

// The widest value of the parameter as TableCell writes it.
size_t ValueWidth(const ParamView &param) {
    if (FlagWord(param) >= 0) return 13;  // "0x0009 M..O."
    const int bits = TypeBits(param.type);
    if (bits == 16) return TypeSigned(param.type) ? 6 : 14;  // "-32768", "65535 (0xFFFF)"
    // "-2147483648" takes 11 characters and "-9223372036854775808" takes 20.
    return bits == 32 ? 11 : 20;
}

// Pads on the left and never cuts: a text longer than `width` is returned whole and pushes the
// rest of its line to the right.
std::string Right(const std::string &text, size_t width) {
    return std::string(width > text.size() ? width - text.size() : 0, ' ') + text;
}

}  // namespace

// Values other than the two flag words go through FormatSample. A flag word gets four hex digits
// and then one character per flag of that word, in table order, so a flag keeps its position
// whether set or clear.
std::string TableCell(const ParamView &param, long long value) {
    const int word = FlagWord(param);
    if (word < 0) return FormatSample(param, value);
    char text[16];
    std::snprintf(text, sizeof text, "0x%04llX ", value & 0xFFFF);
    std::string cell = text;
    for (const AxisFlag &f : kAxisFlags)
        if (f.error == (word == 1)) cell += (value & f.bit) != 0 ? f.letter : '.';
    return cell;
}

std::string FlagLegend() {
    std::string text;
    for (const AxisFlag &f : kAxisFlags)
        text += std::string("  ") + f.letter + "  " + f.meaning + (f.error ? " (error)\n" : " (status)\n");
    return text;
}

// Only a reference to `columns` is kept, so the caller's vector must outlive the table and stay
// unchanged.
WatchTable::WatchTable(const std::vector<WatchColumn> &columns, int width)
    : m_columns(columns), m_width(width > 0 ? width : 80) {
    size_t oneRow = kTimeWidth;
    // Two 32-bit columns titled pos[0] and pos[1] need 6 + 2 * (2 + 11) = 32 characters.
    for (const WatchColumn &c : columns) oneRow += 2 + std::max(c.title.size(), ValueWidth(*c.param));
    // Strictly less, because Fit leaves the last terminal column free: on 80 columns a row of 79
    // still fits.
    if (oneRow < size_t(m_width) || columns.empty()) {
        for (const WatchColumn &c : columns)
            m_cells.push_back({c.title, std::max(c.title.size(), ValueWidth(*c.param))});
        return;
    }
    m_perAxis = true;
    std::vector<const ParamView *> names, globals;
    for (const WatchColumn &c : columns) {
        std::vector<const ParamView *> &list = c.param->global ? globals : names;
        // Names and axes are each listed once, in order of first appearance.
        if (std::find(list.begin(), list.end(), c.param) == list.end()) list.push_back(c.param);
        if (!c.param->global && std::find(m_axes.begin(), m_axes.end(), c.axis) == m_axes.end())
            m_axes.push_back(c.axis);
    }
    for (const ParamView *p : names) m_cells.push_back({p->name, std::max(p->name.size(), ValueWidth(*p))});
    for (const ParamView *p : globals) m_cells.push_back({p->name, std::max(p->name.size(), ValueWidth(*p))});
    // With global parameters alone no axis was collected; one row is still needed to show them.
    if (m_axes.empty()) m_axes.push_back(0);
    m_index.assign(m_axes.size(), std::vector<int>(m_cells.size(), -1));
    for (size_t i = 0; i < columns.size(); ++i) {
        const WatchColumn &c = columns[i];
        // The search always succeeds, since the loops above made a cell for every parameter.
        const size_t cell = size_t(
            std::find_if(m_cells.begin(), m_cells.end(), [&](const Cell &x) { return x.title == c.param->name; }) -
            m_cells.begin());
        const size_t row =
            c.param->global ? 0 : size_t(std::find(m_axes.begin(), m_axes.end(), c.axis) - m_axes.begin());
        // For columns pos[0], pos[1] and a global one, the index becomes {0, 2} and {1, -1}. If a
        // column is repeated, the later one takes the place.
        m_index[row][cell] = int(i);
    }
}

std::string WatchTable::Fit(std::string line) const {
    // A line that wrapped would take two screen rows, and WatchVerb's move back up, which counts
    // one per line, would land too low.
    if (line.size() >= size_t(m_width)) line.resize(size_t(m_width) - 1);
    return line;
}

std::vector<std::string> WatchTable::Header() const {
    std::string line = Right("time", kTimeWidth);
    if (m_perAxis) line += "  " + Right("axis", kAxisWidth);
    for (const Cell &cell : m_cells) line += "  " + Right(cell.title, cell.width);
    return {Fit(line)};
}

// `values` must hold an entry for every column given to the constructor.
std::vector<std::string> WatchTable::Rows(const std::vector<long long> &values, double seconds) const {
    char time[32];
    std::snprintf(time, sizeof time, "%6.1f", seconds);
    if (!m_perAxis) {
        std::string line = time;
        // In this form cell i is column i, so no index is needed.
        for (size_t i = 0; i < m_cells.size(); ++i)
            line += "  " + Right(TableCell(*m_columns[i].param, values[i]), m_cells[i].width);
        return {Fit(line)};
    }
    std::vector<std::string> lines;
    for (size_t row = 0; row < m_axes.size(); ++row) {
        // The time stands on the first row only; the others get blanks of the same width.
        std::string line = row == 0 ? std::string(time) : std::string(kTimeWidth, ' ');
        line += "  " + Right(std::to_string(m_axes[row]), kAxisWidth);
        for (size_t cell = 0; cell < m_cells.size(); ++cell) {
            const int column = m_index[row][cell];
            // A position without a column stays empty but is still padded, which keeps the cells
            // after it aligned.
            const std::string text =
                column < 0 ? "" : TableCell(*m_columns[size_t(column)].param, values[size_t(column)]);
            line += "  " + Right(text, m_cells[cell].width);
        }
        lines.push_back(Fit(line));
    }
    return lines;
}

}  // namespace velmo::console
