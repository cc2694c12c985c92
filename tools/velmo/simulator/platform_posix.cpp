#include "platform.h"

#include <atomic>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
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

bool LiveTerminal() { return ::isatty(STDOUT_FILENO) == 1; }

void SetEnvironment(const char *name, const char *value) { ::setenv(name, value, 1); }

bool MoveOver(const std::string &from, const std::string &to) { return std::rename(from.c_str(), to.c_str()) == 0; }

}  // namespace velmo::simulator
