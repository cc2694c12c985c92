#include "platform.h"

#include <windows.h>

#include "sim/windows_error.h"

#include <atomic>
#include <cerrno>
#include <string>

namespace velmo::simulator {
namespace {

using sim::WindowsError;

std::atomic<bool> g_stop{false};

// Runs on a thread of its own. When the console closes (or the user logs
// off) the process ends as soon as this returns, so it waits instead: the
// loop sees the flag, saves the state and ends the process.
BOOL WINAPI OnConsoleEvent(DWORD event) {
    g_stop = true;
    if (event == CTRL_CLOSE_EVENT || event == CTRL_LOGOFF_EVENT || event == CTRL_SHUTDOWN_EVENT) Sleep(INFINITE);
    return TRUE;
}

std::string FolderOf(const std::string &path) {
    const size_t slash = path.find_last_of("\\/");
    return slash == std::string::npos ? "." : path.substr(0, slash);
}

// PATH.N.tmp with a name of its own, made with CREATE_NEW, which never opens
// a file or link that is already there.
HANDLE MakeTemporary(const std::string &path, std::string &name) {
    static std::atomic<unsigned> counter{0};
    for (int attempt = 0; attempt < 100; ++attempt) {
        name = path + "." + std::to_string(GetCurrentProcessId()) + "-" + std::to_string(counter++) + ".tmp";
        const HANDLE file =
            CreateFileA(name.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
        if (file != INVALID_HANDLE_VALUE || GetLastError() != ERROR_FILE_EXISTS) return file;
    }
    return INVALID_HANDLE_VALUE;
}

// Far past any state file's end: a lock there keeps the bytes readable.
constexpr DWORD kLockOffsetHigh = 0x7FFFFFFF;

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
// Windows' waits go by its own timer; nothing to set.
void ExactTimers() {}

void SetEnvironment(const char *name, const char *value) { SetEnvironmentVariableA(name, value); }

bool FolderTakesFiles(const std::string &path, std::string &error) {
    std::string name;
    const HANDLE file = MakeTemporary(path, name);
    if (file == INVALID_HANDLE_VALUE) {
        error = FolderOf(path) + ": " + WindowsError(GetLastError());
        return false;
    }
    CloseHandle(file);
    DeleteFileA(name.c_str());
    return true;
}

bool SaveOver(const std::string &path, std::span<const uint8_t> bytes, FileLock &lock, std::string &error) {
    std::string name;
    const HANDLE file = MakeTemporary(path, name);
    if (file == INVALID_HANDLE_VALUE) {
        error = FolderOf(path) + ": " + WindowsError(GetLastError());
        return false;
    }
    DWORD written = 0;
    const bool ok = WriteFile(file, bytes.data(), DWORD(bytes.size()), &written, nullptr) && written == bytes.size() &&
                    FlushFileBuffers(file);
    const DWORD code = GetLastError();
    CloseHandle(file);
    if (!ok) {
        error = name + ": " + WindowsError(code);
        DeleteFileA(name.c_str());
        return false;
    }
    lock.Release();
    if (!MoveFileExA(name.c_str(), path.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
        error = path + ": " + WindowsError(GetLastError());
        DeleteFileA(name.c_str());
        return false;
    }
    return true;
}

// The handle shares reading, writing and deleting, so that the file can be
// read and, at the stop, replaced while the lock is held.
bool FileLock::Take(const std::string &path, bool &held, std::string &error) {
    held = false;
    const HANDLE file = CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                    nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) {
        error = path + ": " + WindowsError(GetLastError());
        return false;
    }
    OVERLAPPED at{};
    at.OffsetHigh = kLockOffsetHigh;
    if (!LockFileEx(file, LOCKFILE_EXCLUSIVE_LOCK | LOCKFILE_FAIL_IMMEDIATELY, 0, 1, 0, &at)) {
        const DWORD code = GetLastError();
        held = code == ERROR_LOCK_VIOLATION;
        error = path + ": " + WindowsError(code);
        CloseHandle(file);
        return false;
    }
    m_handle = reinterpret_cast<intptr_t>(file);
    return true;
}

FileLock::~FileLock() { Release(); }

void FileLock::Release() {
    if (m_handle != -1) CloseHandle(reinterpret_cast<HANDLE>(m_handle));
    m_handle = -1;
}

}  // namespace velmo::simulator
