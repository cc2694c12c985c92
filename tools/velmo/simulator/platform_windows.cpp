#include "platform.h"

#include <windows.h>

#include <atomic>
#include <cerrno>

namespace velmo::simulator {
namespace {

std::atomic<bool> g_stop{false};

// Runs on a thread of its own. When the console closes (or the user logs
// off) the process ends as soon as this returns, so it waits instead: the
// loop sees the flag, saves the state and ends the process.
BOOL WINAPI OnConsoleEvent(DWORD event) {
    g_stop = true;
    if (event == CTRL_CLOSE_EVENT || event == CTRL_LOGOFF_EVENT || event == CTRL_SHUTDOWN_EVENT) Sleep(INFINITE);
    return TRUE;
}

}  // namespace

bool CatchStopSignals(SocketId &wake) {
    wake = kNoSocket;
    return SetConsoleCtrlHandler(OnConsoleEvent, TRUE) != 0;
}

bool StopRequested() { return g_stop; }

// A console that takes escape sequences draws the table; an older one
// gets the plain lines.
TerminalKind OutputTerminal() {
    const HANDLE out = GetStdHandle(STD_OUTPUT_HANDLE);
    DWORD mode = 0;
    if (out == INVALID_HANDLE_VALUE || GetConsoleMode(out, &mode) == 0) return TerminalKind::None;
    return SetConsoleMode(out, mode | ENABLE_VIRTUAL_TERMINAL_PROCESSING) != 0 ? TerminalKind::Live
                                                                               : TerminalKind::Plain;
}

void TerminalSize(Screen &screen) {
    CONSOLE_SCREEN_BUFFER_INFO info{};
    if (GetConsoleScreenBufferInfo(GetStdHandle(STD_OUTPUT_HANDLE), &info) == 0) return;
    screen.rows = info.srWindow.Bottom - info.srWindow.Top + 1;
    screen.columns = info.srWindow.Right - info.srWindow.Left + 1;
}

// Into the Windows environment, which keeps an empty value (VELMO_SIM
// empty: look for no simulator) where the C runtime's copy would drop it.
void SetEnvironment(const char *name, const char *value) { SetEnvironmentVariableA(name, value); }

bool MoveOver(const std::string &from, const std::string &to) {
    if (MoveFileExA(from.c_str(), to.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH) != 0) return true;
    errno = GetLastError() == ERROR_ACCESS_DENIED ? EACCES : EIO;
    return false;
}

}  // namespace velmo::simulator
