// What the simulator's process needs of its platform besides sockets: the
// stop signals, the terminal, its environment and replacing a file.
#pragma once

#include "sim/listener.h"

#include <string>

namespace velmo::simulator {

using sim::kNoSocket;
using sim::SocketId;

// Catches the requests to stop: SIGINT, SIGTERM and SIGHUP (its terminal
// closed); on Windows Ctrl-C, Ctrl-Break and the console closing. `wake`
// becomes readable at one (kNoSocket where the platform has none: the loop
// then asks StopRequested() at least a few times a second).
bool CatchStopSignals(SocketId &wake);
bool StopRequested();
// What standard output is: no terminal; a terminal that cannot move its
// cursor (TERM unset, empty or dumb); or one that shows the live table's
// escape sequences (on Windows, turned on here).
enum class TerminalKind { None, Plain, Live };
TerminalKind OutputTerminal();
struct Screen {
    int rows = 24;
    int columns = 80;
};
// The size of the terminal on standard output; `screen` stays as it is
// when that cannot be told.
void TerminalSize(Screen &screen);
void SetEnvironment(const char *name, const char *value);
// Renames `from` to `to`, over any file there; false with errno set.
bool MoveOver(const std::string &from, const std::string &to);

}  // namespace velmo::simulator
