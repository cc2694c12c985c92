// A backend of the hub: one kind of device (real bridges, virtual
// controllers) behind the FT_* operations. The hub keeps the device list and
// the handles; a backend only enumerates and talks to its own devices.
// Every entry is called with the hub's lock held.
#pragma once

#include "velmo_d2xx.h"
#include "velmo_virtual.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace velmo::hub {

struct ListedDevice {
    std::string description;  // at most FT_STRING_MAX - 1 bytes
    std::string serial;       // at most FT_STRING_MAX - 1 bytes
    uint32_t location = 0;
    uint64_t key = 0;  // the backend's own id of the device, stable while it is present
};

// A fault armed on a device for one call: the status the call reports and
// whether its byte count reports success (the bytes then move as usual).
struct InjectedFault {
    FT_STATUS status = FT_OK;
    bool fullCount = false;
};

// One open device. Destroyed by the hub after Close().
class OpenDevice {
public:
    virtual ~OpenDevice() = default;
    // FT_OK, or the status the call should report. `done` gets the count.
    virtual FT_STATUS Read(uint8_t *buffer, uint32_t bytes, uint32_t &done) = 0;
    virtual FT_STATUS Write(const uint8_t *buffer, uint32_t bytes, uint32_t &done) = 0;
    virtual FT_STATUS Purge(uint32_t mask) = 0;
    virtual FT_STATUS SetTimeouts(uint32_t readMs, uint32_t writeMs) = 0;
    virtual FT_STATUS ResetDevice() = 0;
    virtual FT_STATUS EeRead(FT_PROGRAM_DATA &data) = 0;
    virtual FT_STATUS EeProgram(const FT_PROGRAM_DATA &data) = 0;
    virtual FT_STATUS Close() = 0;

    // Devices that record and fake their calls (the virtual controllers)
    // override these; a real bridge does neither. The hub asks for a fault
    // before each call and hands over the record of each call made.
    virtual std::optional<InjectedFault> TakeFault(vc::Call) { return std::nullopt; }
    virtual void Record(const vc::Transfer &) {}
};

class Backend {
public:
    virtual ~Backend() = default;
    // The devices present now, in a stable order.
    virtual std::vector<ListedDevice> Enumerate() = 0;
    // Opens a device that Enumerate() listed; FT_DEVICE_NOT_OPENED when it
    // is already open or cannot be opened.
    virtual FT_STATUS Open(const ListedDevice &device, OpenDevice *&opened) = 0;

    // A fault armed on a listed device for a call made without a handle
    // (FT_Open, FT_OpenEx, FT_ListDevices), and the record of such a call.
    virtual std::optional<InjectedFault> TakeFault(const ListedDevice &, vc::Call) { return std::nullopt; }
    virtual void Record(const ListedDevice &, const vc::Transfer &) {}
};

// Registered backends in list order: the USB bridges first (when built),
// then the virtual controllers.
std::vector<Backend *> &Backends();
// Called once before the first FT_* call; defined by the USB backend when it
// is built, else returns nullptr.
Backend *UsbBackend();

}  // namespace velmo::hub
