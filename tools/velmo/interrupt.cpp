#include "interrupt.h"

#include <csignal>
#include <ctime>

namespace velmo::console {
namespace {

volatile std::sig_atomic_t g_interrupted = 0;

void OnInterrupt(int) { g_interrupted = 1; }

}  // namespace

void CatchInterrupts() {
    struct sigaction action = {};
    action.sa_handler = OnInterrupt;
    sigemptyset(&action.sa_mask);
    action.sa_flags = 0;
    sigaction(SIGINT, &action, nullptr);
}

bool Interrupted() { return g_interrupted != 0; }

void ClearInterrupt() { g_interrupted = 0; }

bool SleepMs(int ms) {
    // Slices of at most 20 ms keep Ctrl-C prompt even when a signal lands
    // between the test and the sleep.
    while (ms > 0 && !Interrupted()) {
        const int slice = ms < 20 ? ms : 20;
        const timespec pause = {0, static_cast<long>(slice) * 1000000L};
        nanosleep(&pause, nullptr);
        ms -= slice;
    }
    return !Interrupted();
}

}  // namespace velmo::console
