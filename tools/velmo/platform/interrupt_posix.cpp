// Ctrl-C on POSIX: SIGINT.
#include "interrupt.h"

#include <csignal>

namespace velmo::console {
namespace {

// Runs as a signal handler, where little more than a lock-free atomic store is allowed, so other
// work belongs elsewhere.
void OnInterrupt(int) { NoteInterrupt(); }

}  // namespace

void CatchInterrupts() {
    struct sigaction action = {};
    action.sa_handler = OnInterrupt;
    sigemptyset(&action.sa_mask);
    action.sa_flags = 0;
    sigaction(SIGINT, &action, nullptr);
}

}  // namespace velmo::console
