// The open handles. An FT_HANDLE is a number the hub hands out, never an
// address and never reused, so a null, closed or made-up handle is found
// missing without anything being dereferenced.
//
// Each handle has its own lock, held across every call on it: calls on one
// handle never overlap, calls on different handles run in parallel.
#pragma once

#include "hub/backend.h"

#include <memory>
#include <mutex>

namespace velmo::hub {

struct Handle {
    Backend *backend = nullptr;
    ListedDevice device;
    std::unique_ptr<OpenDevice> open;
    std::mutex lock;
    bool closed = false;  // set under `lock` once Close() was made
};

// The handle table has a lock of its own, held only for a lookup, an add or
// a remove, never while a device is listed, opened or used; so a listing
// that takes long stalls no transfer.
FT_HANDLE AddHandle(Backend *backend, const ListedDevice &device, OpenDevice *open);
// nullptr for a handle that is not open. The handle stays valid while the
// pointer is held, even once closed.
std::shared_ptr<Handle> FindHandle(FT_HANDLE handle);
// The handle is then no longer found.
void RemoveHandle(FT_HANDLE handle);
// Closes every handle of the backend's devices (as at load). Takes each
// handle's lock: call it holding none, and no lock a device call of that
// backend takes.
void CloseHandlesOf(Backend *backend);

}  // namespace velmo::hub
