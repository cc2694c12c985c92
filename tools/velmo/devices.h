// The device list and the device choice of the console.
#pragma once

#include "velmo_d2xx.h"

#include <iosfwd>
#include <string>
#include <utility>
#include <vector>

namespace velmo::console {

struct DeviceEntry {
    int index = 0;
    std::string description;
    std::string serial;
    bool inUse = false;  // another program holds it (known for a simulator's)
    std::string kind;    // "USB bridge", "simulator", "virtual"
    std::string place;   // "bus 1 port 4", a socket path, "this process"
};

// The devices the driver lists, and one line for each place where it looked
// for devices and lists none for a reason (a simulator that is full or not
// to be trusted); false (with a message) when listing fails.
bool ListDevices(std::vector<DeviceEntry> &devices, std::vector<std::string> &problems, std::ostream &err);

// Opens the device chosen by index (all digits) or by description; an empty
// choice is the first device. Null (with a message) when that fails: for a
// device another program holds the message says so; when the driver could
// not open it otherwise (result 5), it says how to give this user access to
// the bridges; and the problems of the listing follow.
FT_HANDLE OpenDevice(const std::string &choice, std::ostream &err);

// The usual reasons a device that is listed cannot be opened, and what to
// do about them on this system: lines that each start with "velmo: ".
const char *AccessHint();

// A device opened on first use and closed with the object.
class OpenedDevice {
public:
    OpenedDevice(std::string choice, std::ostream &err) : m_choice(std::move(choice)), m_err(err) {}
    ~OpenedDevice();
    OpenedDevice(const OpenedDevice &) = delete;
    OpenedDevice &operator=(const OpenedDevice &) = delete;
    // The handle, opening the device at the first call; null when it cannot
    // be opened (the message is printed once).
    FT_HANDLE Get();

private:
    std::string m_choice;
    std::ostream &m_err;
    FT_HANDLE m_handle = nullptr;
    bool m_tried = false;
};

}  // namespace velmo::console
