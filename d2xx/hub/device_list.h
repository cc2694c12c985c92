// The device list: every registered backend's devices, in list order.
#pragma once

#include "hub/backend.h"

#include <mutex>
#include <vector>

namespace velmo::hub {

struct Entry {
    Backend *backend;
    ListedDevice device;
};

// The device table's lock: held for listing and opening, never across a
// transfer.
std::mutex &TableMutex();

// Call with TableMutex() held.
std::vector<Entry> ListAll();
// The backends in list order.
std::vector<Backend *> AllBackends();

// Hands the record of a stray call to every backend (no lock needed).
void GiveStray(const Transfer &transfer);

}  // namespace velmo::hub
