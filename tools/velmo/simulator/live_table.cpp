/*
 * Turns controller views into text for a terminal or a plain stream. On a live terminal,
 * LiveDisplay::Show() has TableLines() fit the table to the screen and Repaint() write it over the
 * last one, whose height is kept in m_drawn. On plain output it writes one line per controller,
 * when that has changed and at most once a second.
 */
#include "live_table.h"

#include "velmo/protocol/axis_flags.h"

#include <cstdio>
#include <ostream>

namespace velmo::simulator {
namespace {

// The titles are spaced to match the field widths in AxisRow(); change both together.
constexpr const char kColumnTitles[] = "axis    position    velocity      target  MJSOG+-><?!";

std::string Flags(const AxisView &axis) {
    std::string text;
    // A clear flag still takes its place as a dot, so that each letter keeps its column from row
    // to row.
    for (const AxisFlag &f : kAxisFlags) text += ((f.error ? axis.error : axis.status) & f.bit) ? f.letter : '.';
    return text;
}

// An axis nobody has touched: every value 0, no flag.
bool Untouched(const AxisView &axis) {
    return axis.position == 0 && axis.velocity == 0 && axis.target == 0 && axis.status == 0 && axis.error == 0;
}

std::string AxisRow(int axis, const AxisView &view) {
    char line[96];
    std::snprintf(line, sizeof line, "%4d %11d %11d %11d  %s", axis, view.position, view.velocity, view.target,
                  Flags(view).c_str());
    return line;
}

std::string ControllerHead(const ControllerView &view) {
    char line[96];
    std::snprintf(line, sizeof line, "%s  %s  queue %d words", view.serial.c_str(), view.open ? "open" : "free",
                  view.queueWords);
    return line;
}

std::string Title(size_t controllers, double seconds, bool saves) {
    char line[120];
    std::snprintf(line, sizeof line, "velmo sim: %zu controller(s), %.1f s; Ctrl-C stops%s", controllers, seconds,
                  saves ? " and saves" : "");
    return line;
}

// Every axis of every controller, a block per controller.
std::vector<std::string> FullTable(const std::vector<ControllerView> &views) {
    std::vector<std::string> lines;
    for (const ControllerView &v : views) {
        lines.emplace_back();
        lines.push_back(ControllerHead(v));
        lines.push_back(kColumnTitles);
        for (int a = 0; a < vc::kAxes; ++a) lines.push_back(AxisRow(a, v.axes[size_t(a)]));
    }
    return lines;
}

// The axes that are all at 0 folded into their controller's line.
std::vector<std::string> FoldedTable(const std::vector<ControllerView> &views) {
    std::vector<std::string> lines{kColumnTitles};
    for (const ControllerView &v : views) {
        std::string head = ControllerHead(v), folded;
        std::vector<std::string> rows;
        for (int a = 0; a < vc::kAxes; ++a) {
            // With axes 0 and 2 untouched, the controller's line ends in "; at 0: axes 0 2" and
            // the others get rows.
            if (Untouched(v.axes[size_t(a)])) {
                folded += (folded.empty() ? "" : " ") + std::to_string(a);
            } else {
                rows.push_back(AxisRow(a, v.axes[size_t(a)]));
            }
        }
        if (!folded.empty()) head += "; at 0: axes " + folded;
        lines.push_back(head);
        lines.insert(lines.end(), rows.begin(), rows.end());
    }
    return lines;
}

}  // namespace

std::vector<std::string> TableLines(const std::vector<ControllerView> &views, double seconds, bool saves,
                                    const Screen &screen) {
    // The last row stays free, because Repaint() ends every line with a newline and a full screen
    // would scroll.
    const size_t room = screen.rows > 2 ? size_t(screen.rows - 1) : 1;
    std::vector<std::string> body = FullTable(views);
    if (body.size() + 1 > room) body = FoldedTable(views);
    std::vector<std::string> lines{Title(views.size(), seconds, saves)};
    if (body.size() + 1 > room && room >= 2) {
        // The title and the closing note take two of the lines: with room for 23 and a body of 40,
        // 21 are shown and 19 counted as hidden.
        const size_t shown = room - 2;
        const size_t hidden = body.size() - shown;
        body.resize(shown);
        body.push_back("... " + std::to_string(hidden) + " more lines: a taller terminal shows them");
    }
    for (std::string &line : body) {
        // Reached with lines left over when there is room for one line only: the title then stands
        // alone.
        if (lines.size() == room) break;
        lines.push_back(std::move(line));
    }
    // Lines stay short of the right edge, because a wrapped one would take two rows and the next
    // Repaint() would move up too few.
    const size_t width = screen.columns > 1 ? size_t(screen.columns - 1) : 1;
    for (std::string &line : lines)
        if (line.size() > width) line.resize(width);
    return lines;
}

std::string Repaint(const std::vector<std::string> &lines, size_t above) {
    std::string text = "\r";
    // The cursor rests on the row below the last table. No move is written for 0, which terminals
    // take as 1.
    if (above > 0) text += "\x1b[" + std::to_string(above) + "A";
    for (const std::string &line : lines) text += line + "\x1b[K\n";
    // Clears what a taller table left below this one.
    return text + "\x1b[J";
}

std::string PlainLine(const ControllerView &view) {
    std::string line = ControllerHead(view);
    bool any = false;
    for (int a = 0; a < vc::kAxes; ++a) {
        const AxisView &axis = view.axes[size_t(a)];
        if (Untouched(axis)) continue;
        char text[120];
        std::snprintf(text, sizeof text, "; axis %d at %d, velocity %d, target %d, %s", a, axis.position, axis.velocity,
                      axis.target, Flags(axis).c_str());
        line += text;
        any = true;
    }
    return line + (any ? "" : "; every axis at 0");
}

std::string FlagLegend() {
    std::string text;
    for (const AxisFlag &f : kAxisFlags) {
        std::string row = std::string("  ") + f.letter + "  " + f.meaning;
        // Padded to a fixed width so that the remarks line up.
        row.resize(34, ' ');
        text += row + (f.error ? "(a bit of error)\n" : "(a bit of status)\n");
    }
    return text;
}

void LiveDisplay::Show(const std::vector<ControllerView> &views, double seconds) {
    if (m_kind == TerminalKind::Live) {
        Screen screen;
        TerminalSize(screen);
        const std::vector<std::string> lines = TableLines(views, seconds, m_saves, screen);
        m_out << Repaint(lines, m_drawn) << std::flush;
        m_drawn = lines.size();
        return;
    }
    if (m_kind != TerminalKind::Plain) return;
    m_lastLines.resize(views.size());
    // The time far in the past lets each controller's first line out at once.
    m_lastTimes.resize(views.size(), -1e9);
    for (size_t i = 0; i < views.size(); ++i) {
        std::string line = PlainLine(views[i]);
        // A change that comes too soon is not recorded, so it still counts as new later: after a
        // line at 5.0 s, a change at 5.4 s is written by the first call from 6.0 s on, if it still
        // differs.
        if (line == m_lastLines[i] || seconds - m_lastTimes[i] < 1.0) continue;
        char time[32];
        std::snprintf(time, sizeof time, "%.1f s ", seconds);
        m_out << time << line << '\n';
        m_lastLines[i] = std::move(line);
        m_lastTimes[i] = seconds;
    }
    m_out << std::flush;
}

void LiveDisplay::Stopped() {
    // A display of kind None has written nothing, so it gets no closing line either.
    if (m_kind != TerminalKind::None) m_out << "velmo sim: stopped\n";
}

}  // namespace velmo::simulator
