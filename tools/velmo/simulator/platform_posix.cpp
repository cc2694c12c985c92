#include "platform.h"

#include <atomic>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <sys/ioctl.h>
#include <unistd.h>

namespace velmo::simulator {
namespace {

int g_wakeWrite = -1;
volatile std::sig_atomic_t g_stop = 0;

void OnStopSignal(int) {
    g_stop = 1;
    const char byte = 1;
    [[maybe_unused]] ssize_t n = ::write(g_wakeWrite, &byte, 1);
}

}  // namespace

// The signals make a pipe readable, so the poll loop sees them whenever
// they come.
bool CatchStopSignals(SocketId &wake) {
    int fds[2];
    if (::pipe2(fds, O_CLOEXEC | O_NONBLOCK) != 0) return false;
    wake = fds[0];
    g_wakeWrite = fds[1];
    struct sigaction action {};
    action.sa_handler = OnStopSignal;
    sigemptyset(&action.sa_mask);
    ::sigaction(SIGINT, &action, nullptr);
    ::sigaction(SIGTERM, &action, nullptr);
    ::sigaction(SIGHUP, &action, nullptr);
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

void SetEnvironment(const char *name, const char *value) { ::setenv(name, value, 1); }

bool MoveOver(const std::string &from, const std::string &to) { return std::rename(from.c_str(), to.c_str()) == 0; }

}  // namespace velmo::simulator
