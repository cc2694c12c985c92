// The open handles. An FT_HANDLE is a number the hub hands out, never an
// address and never reused, so a null, closed or made-up handle is found
// missing without anything being dereferenced.
#pragma once

#include "hub/backend.h"

#include <memory>

namespace velmo::hub {

struct Handle {
    Backend *backend = nullptr;
    ListedDevice device;
    std::unique_ptr<OpenDevice> open;
};

FT_HANDLE AddHandle(Backend *backend, const ListedDevice &device, OpenDevice *open);
// nullptr for a handle that is not open.
Handle *FindHandle(FT_HANDLE handle);
void RemoveHandle(FT_HANDLE handle);
// Closes every handle of the backend's devices (as at load).
void CloseHandlesOf(Backend *backend);

}  // namespace velmo::hub
