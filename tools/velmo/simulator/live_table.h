// What `velmo sim` shows while it runs: on a terminal that moves its
// cursor, a table of every axis redrawn in place and fitted to the
// terminal; on one that cannot (TERM=dumb), a plain line per controller
// whenever what it shows has changed.
#pragma once

#include "platform.h"
#include "snapshot.h"

#include <iosfwd>
#include <string>
#include <vector>

namespace velmo::simulator {

// The table's lines, fitted to `screen`: at most rows - 1 lines (the last
// line stays free, so that the table never scrolls), none wider than
// columns - 1. With too little room, axes that are all at 0 fold into one
// line per controller, and what still does not fit is cut, with a line
// saying so. `saves`: the stop saves a state file.
std::vector<std::string> TableLines(const std::vector<ControllerView> &views, double seconds, bool saves,
                                    const Screen &screen);

// The bytes that draw `lines` over the `above` lines drawn before (the
// cursor on the line below them): up to their first line, each line
// cleared to its end, what is left below cleared. What the terminal showed
// above the table (the line saying where the simulator serves) stays.
std::string Repaint(const std::vector<std::string> &lines, size_t above);

// One controller in a line of its own: the axes that are not all at 0.
std::string PlainLine(const ControllerView &view);

// The flag letters and what each means, for the help.
std::string FlagLegend();

// Shows the controllers on standard output as its terminal can: the table
// (Live), plain lines of what changed, at most one per controller a second
// (Plain), or nothing (None).
class LiveDisplay {
public:
    LiveDisplay(std::ostream &out, TerminalKind kind, bool saves) : m_out(out), m_kind(kind), m_saves(saves) {}
    void Show(const std::vector<ControllerView> &views, double seconds);
    void Stopped();

private:
    std::ostream &m_out;
    TerminalKind m_kind;
    bool m_saves;
    size_t m_drawn = 0;                    // Live: the lines of the last frame
    std::vector<std::string> m_lastLines;  // Plain: what each controller's line said
    std::vector<double> m_lastTimes;
};

}  // namespace velmo::simulator
