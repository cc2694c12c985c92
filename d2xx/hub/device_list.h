// The device list: every backend's devices, in backend order.
#pragma once

#include "hub/backend.h"

#include <vector>

namespace velmo::hub {

struct Entry {
    Backend *backend;
    ListedDevice device;
};

std::vector<Entry> ListAll();

}  // namespace velmo::hub
