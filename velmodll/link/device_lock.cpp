// A fixed array of device locks.
#include "link/device_lock.h"

#include <cstdint>

namespace velmo {

namespace {

std::mutex g_locks[kLockSlots];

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

DeviceLock::DeviceLock(FT_HANDLE handle) : m_taken(&g_locks[LockSlot(handle)]) {
    if (t_held == m_taken) {
        m_taken = nullptr;
        return;
    }
    m_taken->lock();
    t_held = m_taken;
}

DeviceLock::~DeviceLock() {
    if (m_taken == nullptr) return;
    t_held = nullptr;
    m_taken->unlock();
}

}  // namespace velmo
