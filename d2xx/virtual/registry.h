// Internal access to the virtual controllers for the parts of the d2xx
// library that extend the control API (the axes' settings).
#pragma once

#include "machine.h"
#include "velmo_virtual.h"

#include <mutex>

namespace velmo::vc {

// The lock of the virtual controllers: their FT_* calls and every control
// API call hold it. The hub's locks come first: code holding this one never
// calls into the hub (see ResetAll).
std::recursive_mutex &ModelMutex();

// The machine of a virtual controller, or nullptr for an unknown id. Call
// with ModelMutex() held; the pointer stays valid while it is held.
Machine *FindMachine(DeviceId id);

}  // namespace velmo::vc
