// Transfer notifications. On Windows the target is a window and gets a
// posted message; elsewhere it is the write end of a pipe and gets one
// fixed-size record per transfer, written without blocking.
#include "link/notify.h"

#include "velmodll.h"

#include <atomic>

#if defined(_WIN32)
#define WIN32_LEAN_AND_MEAN
#include <windows.h>
#else
#include <cerrno>
#include <csignal>
#include <ctime>
#include <fcntl.h>
#include <pthread.h>
#include <unistd.h>
#endif

namespace velmo {

namespace {

// Set and read from any thread; a transfer uses the target it loads.
std::atomic<void *> g_target{nullptr};

#if !defined(_WIN32)
int FdOf(void *target) { return static_cast<int>(reinterpret_cast<intptr_t>(target)); }
#endif

}  // namespace

#if defined(_WIN32)

void NotifyTransfer(uint32_t bytes, uint32_t direction) {
    void *const target = g_target.load(std::memory_order_relaxed);
    if (target != nullptr) PostMessageW(static_cast<HWND>(target), VELMO_NOTIFY_MESSAGE, bytes, direction);
}

#else

void NotifyTransfer(uint32_t bytes, uint32_t direction) {
    void *const target = g_target.load(std::memory_order_relaxed);
    if (target == nullptr) return;
    const VELMO_NOTIFY_RECORD record{VELMO_NOTIFY_MESSAGE, bytes, direction};
    // A reader that closed its end must not kill the host with SIGPIPE:
    // block the signal for this thread around the write and take back the
    // one the write raised, if any.
    sigset_t pipeSignal;
    sigset_t previous;
    sigemptyset(&pipeSignal);
    sigaddset(&pipeSignal, SIGPIPE);
    pthread_sigmask(SIG_BLOCK, &pipeSignal, &previous);
    // The descriptor is non-blocking (VELMO_SethWnd): a full pipe drops the
    // record. A record is smaller than PIPE_BUF, so it is written whole or
    // not at all.
    if (write(FdOf(target), &record, sizeof record) < 0 && errno == EPIPE && !sigismember(&previous, SIGPIPE)) {
        const timespec now{};
        sigtimedwait(&pipeSignal, nullptr, &now);
    }
    pthread_sigmask(SIG_SETMASK, &previous, nullptr);
}

#endif

}  // namespace velmo

uint8_t VELMO_CALL VELMO_SethWnd(void *window) {
#if !defined(_WIN32)
    if (window != nullptr) {
        const int fd = velmo::FdOf(window);
        const int flags = fcntl(fd, F_GETFL);
        if (flags >= 0) fcntl(fd, F_SETFL, flags | O_NONBLOCK);
    }
#endif
    velmo::g_target.store(window, std::memory_order_relaxed);
    return 1;
}
