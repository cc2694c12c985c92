// A fixed array of device locks, each with the one handle of its slot whose
// receive side may hold a stale reply.
#include "link/device_lock.h"
#include "link/driver.h"

#include "velmodll.h"

#include <cstdint>

namespace velmo {

namespace {

constexpr unsigned kSlotBits = 8;  // 256 locks, so few open handles share one

// How often a thread tries a lock that another holds before it sleeps on
// it. An operation holds its lock for about a microsecond: waking a sleeper
// costs more than that, so two threads on one device would spend their
// time in the kernel handing the lock over.
constexpr int kSpins = 200;
constexpr int kMaxPauses = 256;

void Pause() {
#if defined(__x86_64__) || defined(__i386__)
    __builtin_ia32_pause();
#endif
}

// One line of cache each, so that threads on different devices do not
// share one.
struct alignas(64) Slot {
    std::mutex mutex;
    FT_HANDLE stale = nullptr;  // guarded by mutex
};

Slot g_slots[1u << kSlotBits];

// The lock this thread holds, if any: an operation works on one device, so
// a thread never holds two.
thread_local std::mutex *t_held = nullptr;

// Fibonacci hashing: handles that differ in any bits (numbers handed out in
// steps, or heap addresses) spread over the slots.
Slot &SlotOf(FT_HANDLE handle) {
    const auto value = static_cast<uint64_t>(reinterpret_cast<uintptr_t>(handle));
    return g_slots[(value * 0x9E3779B97F4A7C15ull) >> (64 - kSlotBits)];
}

}  // namespace

DeviceLock::DeviceLock(FT_HANDLE handle) : m_taken(&SlotOf(handle).mutex) {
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

void MarkReplyStale(FT_HANDLE handle) {
    Slot &slot = SlotOf(handle);
    // Another handle of this slot still marked is idle (its operations need
    // this lock too): purge it now and keep the mark for this one.
    if (slot.stale != nullptr && slot.stale != handle) driver::Purge(slot.stale, FT_PURGE_RX);
    slot.stale = handle;
}

void DropStaleReply(FT_HANDLE handle) {
    if (SlotOf(handle).stale == handle) driver::Purge(handle, FT_PURGE_RX);
}

void ForgetStaleReply(FT_HANDLE handle) {
    Slot &slot = SlotOf(handle);
    if (slot.stale == handle) slot.stale = nullptr;
}

}  // namespace velmo
