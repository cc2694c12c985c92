// The open handles. An FT_HANDLE is a number the hub hands out, never an
// address: a slot of a fixed table and that slot's generation, so a null,
// closed or made-up handle is found missing without anything being
// dereferenced, and a closed handle stays refused after its slot serves
// another open.
//
// Each slot has its own lock, held across every call on its handle: calls
// on one handle never overlap, calls on different handles share no lock.
#pragma once

#include "hub/backend.h"

#include <mutex>

namespace velmo::hub {

struct Slot;

// Most handles open at once (more than the 127 devices of a USB bus).
constexpr unsigned kMaxHandles = 1024;

// Takes a free slot for a device just opened (the hub's table lock held);
// nullptr when every slot is taken, and the device is then the caller's.
FT_HANDLE AddHandle(Backend *backend, OpenDevice *open);

// The handle's slot, locked for as long as this lives; empty when the
// handle is not open.
class HeldHandle {
public:
    explicit HeldHandle(FT_HANDLE handle);
    explicit operator bool() const { return m_slot != nullptr; }
    OpenDevice &Device() const;
    // Destroys the device, which its Close() has closed; the handle is then
    // no longer found, and its slot serves the next open.
    void Release();

private:
    Slot *m_slot = nullptr;
    std::unique_lock<std::mutex> m_lock;
};

// Closes every handle of the backend's devices (as at load). Takes each
// slot's lock: call it holding none, and no lock a device call of that
// backend takes.
void CloseHandlesOf(Backend *backend);

}  // namespace velmo::hub
