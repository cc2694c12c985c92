#include "interrupt.h"

#include <atomic>
#include <chrono>
#include <thread>

namespace velmo::console {
namespace {

// Lock-free, so a signal handler may set it and another thread may too.
std::atomic<bool> g_interrupted{false};
static_assert(std::atomic<bool>::is_always_lock_free);

}  // namespace

void NoteInterrupt() { g_interrupted.store(true); }

bool Interrupted() { return g_interrupted.load(); }

void ClearInterrupt() { g_interrupted.store(false); }

bool SleepMs(int ms) {
    // Slices of at most 20 ms keep Ctrl-C prompt even when it lands between
    // the test and the sleep.
    while (ms > 0 && !Interrupted()) {
        const int slice = ms < 20 ? ms : 20;
        std::this_thread::sleep_for(std::chrono::milliseconds(slice));
        ms -= slice;
    }
    return !Interrupted();
}

}  // namespace velmo::console
