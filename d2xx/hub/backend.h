// A backend of the hub: one kind of device behind the FT_* operations. The
// hub keeps the device list and the handles; a backend only enumerates and
// talks to its own devices. Backends register themselves (Registration);
// the hub names none of them.
//
// Locks: Enumerate and Backend::Open are called with the hub's table lock
// held; the calls of an OpenDevice with that handle's own lock held, never
// the table lock, so devices run their transfers in parallel. A backend
// whose devices share state guards it itself.
#pragma once

#include "velmo_d2xx.h"
#include "velmo_d2xx_record.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace velmo::hub {

using d2xx::Call;
using d2xx::Transfer;

struct ListedDevice {
    std::string description;  // at most FT_STRING_MAX - 1 bytes
    std::string serial;       // at most FT_STRING_MAX - 1 bytes
    uint32_t location = 0;
    uint64_t key = 0;    // the backend's own id of the device, stable while it is present
    bool inUse = false;  // another program holds it open, where the backend can tell
    std::string place;   // where it is, as velmo list shows it: "bus 1 port 4", a socket path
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

    // Devices that fake faults (the virtual controllers) override TakeFault;
    // the hub asks before each call. A device that keeps a log of its own
    // says so with KeepsRecords (asked at each call, from its thread) and
    // gets the record of each call made through Record.
    virtual std::optional<InjectedFault> TakeFault(Call) { return std::nullopt; }
    virtual bool KeepsRecords() const { return false; }
    virtual void Record(const Transfer &) {}
};

class Backend {
public:
    virtual ~Backend() = default;
    // The devices present now, in a stable order.
    virtual std::vector<ListedDevice> Enumerate() = 0;
    // Opens a device that Enumerate() listed; FT_DEVICE_NOT_OPENED when it
    // is already open or cannot be opened.
    virtual FT_STATUS Open(const ListedDevice &device, OpenDevice *&opened) = 0;
    // What its devices are, as velmo list shows it: "USB bridge".
    virtual const char *DeviceKind() const = 0;
    // Why the last Enumerate left out devices it found, in one line (empty
    // when there is nothing to tell).
    virtual std::string Problem() const { return {}; }

    // A fault armed on a listed device for a call made without a handle
    // (FT_Open, FT_OpenEx, FT_ListDevices), and the record of such a call.
    virtual std::optional<InjectedFault> TakeFault(const ListedDevice &, Call) { return std::nullopt; }
    virtual void Record(const ListedDevice &, const Transfer &) {}
    // The record of a call on a handle that belongs to no device (null,
    // closed, made up, or of a device gone from under it); every backend
    // gets it.
    virtual void RecordStray(const Transfer &) {}
};

// Lower orders are listed first: real bridges, then the controllers of a
// simulator, then in-process virtual controllers.
namespace list_order {
constexpr int kBridges = 0;
constexpr int kSimulator = 1;
constexpr int kVirtual = 2;
}  // namespace list_order

// A backend registers itself with a static object of this type in its own
// source, so that building it in is all it takes to list its devices.
struct Registration {
    Registration(Backend &backend, int listOrder);
};

}  // namespace velmo::hub
