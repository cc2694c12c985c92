// The device list and the device choice of the console.
#pragma once

#include "velmo_d2xx.h"

#include <iosfwd>
#include <string>
#include <vector>

namespace velmo::console {

struct DeviceEntry {
    int index;
    std::string description;
    std::string serial;
};

// The devices the driver lists; false (with a message) when listing fails.
bool ListDevices(std::vector<DeviceEntry> &devices, std::ostream &err);

// Opens the device chosen by index (all digits) or by description; an empty
// choice is the first device. Null (with a message) when that fails.
FT_HANDLE OpenDevice(const std::string &choice, std::ostream &err);

}  // namespace velmo::console
