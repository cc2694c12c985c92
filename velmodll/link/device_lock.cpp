// A fixed array of device locks.
#include "link/device_lock.h"

#include <cstdint>

namespace velmo {

namespace {

// How often a thread tries a lock that another holds before it sleeps on
// it. An operation holds its lock for about a microsecond: waking a sleeper
// costs more than that, so two threads on one device would spend their
// time in the kernel handing the lock over. The pauses between tries grow,
// so that the holder's next operation often gets the lock again and the
// device's state does not move between cores at every operation.
constexpr int kSpins = 200;
constexpr int kMaxPauses = 256;

void Pause() {
#if defined(__x86_64__) || defined(__i386__)
    __builtin_ia32_pause();
#endif
}

// One line of cache each, so that threads on different devices do not
// share one.
struct alignas(64) Lock {
    std::mutex mutex;
};

Lock g_locks[kLockSlots];

// The lock this thread holds, if any: an operation works on one device, so
// a thread never holds two.
thread_local std::mutex *t_held = nullptr;

}  // namespace

// Fibonacci hashing: handles that differ in any bits (numbers handed out in
// steps, or heap addresses) spread over the slots.
unsigned LockSlot(FT_HANDLE handle) {
    const auto value = static_cast<uint64_t>(reinterpret_cast<uintptr_t>(handle));
    return static_cast<unsigned>((value * 0x9E3779B97F4A7C15ull) >> (64 - kLockSlotBits));
}

DeviceLock::DeviceLock(FT_HANDLE handle) : m_taken(&g_locks[LockSlot(handle)].mutex) {
    if (t_held == m_taken) {
        m_taken = nullptr;
        return;
    }
    bool got = m_taken->try_lock();
    for (int i = 0, pauses = 1; !got && i < kSpins; ++i) {
        for (int p = 0; p < pauses; ++p) Pause();
        pauses = pauses < kMaxPauses ? 2 * pauses : kMaxPauses;
        got = m_taken->try_lock();
    }
    if (!got) m_taken->lock();
    t_held = m_taken;
}

DeviceLock::~DeviceLock() {
    if (m_taken == nullptr) return;
    t_held = nullptr;
    m_taken->unlock();
}

}  // namespace velmo
