// The lock that serialises the operations on one device. The library keeps
// no table of devices: the lock is one of a fixed array, chosen by the
// handle's value. Two handles that land on the same lock run one after the
// other, which is never less safe than in parallel.
#pragma once

#include "velmo_d2xx.h"

#include <mutex>

namespace velmo {

// 1024 locks: two of 16 open handles share one in about one run of nine,
// two of 8 in one of 37.
constexpr unsigned kLockSlotBits = 10;
constexpr unsigned kLockSlots = 1u << kLockSlotBits;

// Held for the whole of an exported call on a device. An export that calls
// others on the same handle (VELMO_SetParam and its waits) takes it once:
// the inner ones see that their thread holds it already.
class DeviceLock {
public:
    explicit DeviceLock(FT_HANDLE handle);
    ~DeviceLock();
    DeviceLock(const DeviceLock &) = delete;
    DeviceLock &operator=(const DeviceLock &) = delete;

private:
    std::mutex *m_taken;  // null when an outer DeviceLock of this thread holds it
};

// The index of the handle's lock, 0 to kLockSlots - 1; what is kept per
// device under that lock is kept per slot.
unsigned LockSlot(FT_HANDLE handle);

}  // namespace velmo
