// Internal access to the virtual controllers for the parts of the d2xx
// library that extend the control API (the axes' settings).
#pragma once

#include "machine.h"
#include "velmo_virtual.h"

#include <mutex>

namespace velmo::vc {

// The one lock of the d2xx layer: every FT_* call and every control API call
// holds it.
std::recursive_mutex &HubMutex();

// The machine of a virtual controller, or nullptr for an unknown id. Call
// with HubMutex() held; the pointer stays valid while it is held.
Machine *FindMachine(DeviceId id);

}  // namespace velmo::vc
