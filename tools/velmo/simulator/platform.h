// What the simulator's process needs of its platform besides sockets: the
// stop signals, the terminal, its environment and the state file's
// temporary file, replacement and lock.
#pragma once

#include "sim/listener.h"

#include <cstdint>
#include <span>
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
// This process's timers as exact as the platform makes them (on Linux the
// least timer slack), for the bridge timing's holds of 125 us and 1 ms.
void ExactTimers();
// Whether the folder of `path` takes a new file: one is made there and
// removed again. False with `error` naming the folder and the reason.
bool FolderTakesFiles(const std::string &path, std::string &error);
// An exclusive lock on an existing file for as long as the object lives;
// another process's Take on the same file fails at once.
class FileLock {
public:
    FileLock() = default;
    ~FileLock();
    FileLock(const FileLock &) = delete;
    FileLock &operator=(const FileLock &) = delete;
    // False with `error`; `held` tells whether another process holds it.
    bool Take(const std::string &path, bool &held, std::string &error);

    void Release();

private:
    intptr_t m_handle = -1;  // a file descriptor, or a Windows HANDLE
};

// Writes `bytes` into a new file of this process's own beside `path` (made
// exclusively under a name of its own, so that no file or link that someone
// else put there is followed), then renames it over `path`, so a crash
// while saving leaves the old file whole. `lock` is a lock on `path`, held
// until the file is replaced; Windows cannot rename over a file held open,
// so there it ends just before.
bool SaveOver(const std::string &path, std::span<const uint8_t> bytes, FileLock &lock, std::string &error);

}  // namespace velmo::simulator
