/*
 * Implements the process-level services of the simulator with POSIX calls. A stop signal travels
 * two ways: a flag that StopRequested() reads and a byte in a pipe whose read end
 * CatchStopSignals() hands to the caller. FolderTakesFiles() and SaveOver() build on the same
 * temporary-file helper, so the early check exercises the step a later save starts with. Functions
 * that take an error string fill it from errno when they fail.
 */
#include "platform.h"

#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/ioctl.h>
#ifdef __linux__
#include <sys/prctl.h>
#endif
#include <unistd.h>
#include <vector>

namespace velmo::simulator {
namespace {

int g_wakeWrite = -1;
volatile std::sig_atomic_t g_stop = 0;

// Keeps to what a signal handler may do: set a sig_atomic_t and call write. A full pipe loses the
// byte harmlessly, since it is then readable already.
void OnStopSignal(int) {
    g_stop = 1;
    const char byte = 1;
    [[maybe_unused]] ssize_t n = ::write(g_wakeWrite, &byte, 1);
}

// "/a/b" gives "/a", "/a" gives "/" and a bare "a" gives ".".
std::string FolderOf(const std::string &path) {
    const size_t slash = path.rfind('/');
    if (slash == std::string::npos) return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

// PATH.XXXXXX, made with O_CREAT | O_EXCL (never through a link) and mode
// 0600; its name in `name`.
int MakeTemporary(const std::string &path, std::string &name) {
    const std::string template_ = path + ".XXXXXX";
    // mkostemp overwrites the X's in place, so it needs a writable copy including the final null.
    std::vector<char> pattern(template_.c_str(), template_.c_str() + template_.size() + 1);
    const int fd = ::mkostemp(pattern.data(), O_CLOEXEC);
    name = pattern.data();
    return fd;
}

// Handles short writes: if 4 of 10 bytes are taken, the loop goes on with the last 6. The fsync
// puts the data on disk before SaveOver renames the file into place.
bool WriteAll(int fd, std::span<const uint8_t> bytes) {
    while (!bytes.empty()) {
        const ssize_t n = ::write(fd, bytes.data(), bytes.size());
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        bytes = bytes.subspan(size_t(n));
    }
    return ::fsync(fd) == 0;
}

}  // namespace

// The signals make a pipe readable, so the poll loop sees them whenever
// they come.
bool CatchStopSignals(SocketId &wake) {
    int fds[2];
    // Non-blocking, so that the handler's write can never stall the process.
    if (::pipe2(fds, O_CLOEXEC | O_NONBLOCK) != 0) return false;
    wake = fds[0];
    // Set before the handlers are installed, so none runs without a pipe to write to.
    g_wakeWrite = fds[1];
    struct sigaction action {};
    action.sa_handler = OnStopSignal;
    sigemptyset(&action.sa_mask);
    ::sigaction(SIGINT, &action, nullptr);
    ::sigaction(SIGTERM, &action, nullptr);
    ::sigaction(SIGHUP, &action, nullptr);
    // Writing to a closed pipe or socket then fails with EPIPE instead of ending the process.
    std::signal(SIGPIPE, SIG_IGN);
    return true;
}

bool StopRequested() { return g_stop != 0; }

TerminalKind OutputTerminal() {
    if (::isatty(STDOUT_FILENO) != 1) return TerminalKind::None;
    const char *term = std::getenv("TERM");
    const bool plain = term == nullptr || *term == '\0' || std::strcmp(term, "dumb") == 0;
    return plain ? TerminalKind::Plain : TerminalKind::Live;
}

void TerminalSize(Screen &screen) {
    struct winsize size {};
    if (::ioctl(STDOUT_FILENO, TIOCGWINSZ, &size) != 0 || size.ws_row == 0 || size.ws_col == 0) return;
    screen.rows = size.ws_row;
    screen.columns = size.ws_col;
}

void ExactTimers() {
#ifdef __linux__
    ::prctl(PR_SET_TIMERSLACK, 1UL, 0UL, 0UL, 0UL);
#endif
}

void SetEnvironment(const char *name, const char *value) { ::setenv(name, value, 1); }

bool FolderTakesFiles(const std::string &path, std::string &error) {
    std::string name;
    const int fd = MakeTemporary(path, name);
    if (fd < 0) {
        error = FolderOf(path) + ": " + std::strerror(errno);
        return false;
    }
    ::close(fd);
    ::unlink(name.c_str());
    return true;
}

bool SaveOver(const std::string &path, std::span<const uint8_t> bytes, FileLock &, std::string &error) {
    std::string name;
    const int fd = MakeTemporary(path, name);
    if (fd < 0) {
        error = FolderOf(path) + ": " + std::strerror(errno);
        return false;
    }
    const bool written = WriteAll(fd, bytes);
    // Kept because close may overwrite the errno of a failed write.
    const int code = errno;
    if (::close(fd) != 0 || !written) {
        error = name + ": " + std::strerror(written ? errno : code);
        ::unlink(name.c_str());
        return false;
    }
    // Both names are in one folder, hence one file system, where rename replaces the target
    // atomically.
    if (::rename(name.c_str(), path.c_str()) != 0) {
        error = path + ": " + std::strerror(errno);
        ::unlink(name.c_str());
        return false;
    }
    return true;
}

// flock, not fcntl: an fcntl lock ends when the process closes any other
// descriptor of the file, as reading it does.
bool FileLock::Take(const std::string &path, bool &held, std::string &error) {
    held = false;
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        error = path + ": " + std::strerror(errno);
        return false;
    }
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        // Tells a lock held elsewhere from other failures.
        held = errno == EWOULDBLOCK;
        error = path + ": " + std::strerror(errno);
        ::close(fd);
        return false;
    }
    m_handle = fd;
    return true;
}

FileLock::~FileLock() { Release(); }

// Closing the descriptor gives up the lock; the reset to -1 makes a second call do nothing.
void FileLock::Release() {
    if (m_handle >= 0) ::close(int(m_handle));
    m_handle = -1;
}

}  // namespace velmo::simulator
