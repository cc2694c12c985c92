// The lock that serialises the operations on one device, and the note that
// a reply may still be queued on it. The library keeps no table of devices:
// the lock is one of a fixed array, chosen by the handle's value. Two
// handles that land on the same lock run one after the other, which is
// never less safe than in parallel.
#pragma once

#include "velmo_d2xx.h"

#include <mutex>

namespace velmo {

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

// The receive side of a device may hold reply bytes that no read took whole:
// a reply read failed or came short, or a read command went out although
// its send was reported failed. The caller holds the device's lock.
void MarkReplyStale(FT_HANDLE handle);
// Purges the receive side before a read command is sent, when it is marked.
void DropStaleReply(FT_HANDLE handle);
// The receive side was purged, or the handle closed.
void ForgetStaleReply(FT_HANDLE handle);

}  // namespace velmo
