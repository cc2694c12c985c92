// The real bridges on Windows, through the bridge vendor's driver
// (ftd2xx.dll) loaded at run time. Without the driver there are none, and
// the device list holds only the other backends' devices.
#include "hub/backend.h"
#include "usb/vendor_dll/vendor_driver.h"
#include "usb/vendor_dll/vendor_record.h"

#include <cstdint>
#include <cstdio>
#include <cstring>

namespace velmo::vendor {
namespace {

// PnP of a bridge whose EEPROM cannot be read (blank): on, as bridges ship.
constexpr WORD kDefaultPnP = 1;

// `flag` picks which text of the device at `index` is asked for, and the index travels as the
// pointer's value, not as an address. A failed call gives an empty string, which for a serial
// number makes DeviceKey and Open fall back to the location.
std::string ListedString(const Driver &driver, DWORD index, DWORD flag) {
    char text[FT_STRING_MAX * 2] = {};
    if (driver.ListDevices(reinterpret_cast<PVOID>(uintptr_t{index}), text, FT_LIST_BY_INDEX | flag) != FT_OK)
        return {};
    // Cut to FT_STRING_MAX - 1 characters, so that a serial number fits with its terminator in the
    // buffer Open copies it into.
    return std::string(text, strnlen(text, FT_STRING_MAX - 1));
}

// A device's key: its serial number, hashed (FNV-1a), which the driver
// keeps while the bridge is present; else its location.
uint64_t DeviceKey(const std::string &serial, uint32_t location) {
    // Bit 63 keeps the two kinds of key apart: set for a location, cleared for a hash, so one
    // can't equal the other. Location 0x21 gives 0x8000000000000021.
    if (serial.empty()) return (uint64_t{1} << 63) | location;
    uint64_t hash = 0xcbf29ce484222325u;
    // The cast keeps a character above 0x7F from being sign-extended into the upper bits of the
    // hash.
    for (const char c : serial) hash = (hash ^ static_cast<unsigned char>(c)) * 0x100000001b3u;
    return hash & ~(uint64_t{1} << 63);
}

class VendorDevice final : public hub::OpenDevice {
public:
    // Takes a handle that is already open. The driver is held by reference, which stays valid
    // because LoadDriver returns a static table.
    VendorDevice(const Driver &driver, FT_HANDLE handle) : m_driver(driver), m_handle(handle) {}

    FT_STATUS Read(uint8_t *buffer, uint32_t bytes, uint32_t &done) override {
        // Starts at 0, so `done` has a defined value even if the driver fails before setting it.
        DWORD got = 0;
        const FT_STATUS status = m_driver.Read(m_handle, buffer, bytes, &got);
        done = static_cast<uint32_t>(got);
        return status;
    }
    FT_STATUS Write(const uint8_t *buffer, uint32_t bytes, uint32_t &done) override {
        DWORD sent = 0;
        const FT_STATUS status = m_driver.Write(m_handle, const_cast<uint8_t *>(buffer), bytes, &sent);
        done = static_cast<uint32_t>(sent);
        return status;
    }
    FT_STATUS Purge(uint32_t mask) override { return m_driver.Purge(m_handle, mask); }
    FT_STATUS SetTimeouts(uint32_t readMs, uint32_t writeMs) override {
        return m_driver.SetTimeouts(m_handle, readMs, writeMs);
    }
    FT_STATUS ResetDevice() override { return m_driver.ResetDevice(m_handle); }
    FT_STATUS EeRead(FT_PROGRAM_DATA &data) override {
        RecordStrings strings;
        // The driver fills the strings through the record's pointers, so `strings` has to live
        // until FromVendor has copied them. On failure `data` is left as it was.
        VendorRecord record = EmptyRecord(strings);
        const FT_STATUS status = m_driver.EeRead(m_handle, &record);
        if (status == FT_OK) FromVendor(record, data);
        return status;
    }
    FT_STATUS EeProgram(const FT_PROGRAM_DATA &data) override {
        RecordStrings present;
        VendorRecord current = EmptyRecord(present);
        // FT_PROGRAM_DATA can't carry PnP, so the bridge's present value is read first and written
        // back with the new record; a fixed value here could change the setting on every
        // programming.
        const WORD pnp = m_driver.EeRead(m_handle, &current) == FT_OK ? current.PnP : kDefaultPnP;
        RecordStrings strings;
        VendorRecord record = ToVendor(data, pnp, strings);
        return m_driver.EeProgram(m_handle, &record);
    }
    FT_STATUS Close() override { return m_driver.Close(m_handle); }

private:
    const Driver &m_driver;
    FT_HANDLE m_handle;
};

class VendorBackend final : public hub::Backend {
public:
    std::vector<hub::ListedDevice> Enumerate() override {
        std::vector<hub::ListedDevice> listed;
        const Driver *driver = LoadDriver();
        DWORD count = 0;
        if (!driver || driver->ListDevices(&count, nullptr, FT_LIST_NUMBER_ONLY) != FT_OK) return listed;
        for (DWORD i = 0; i < count; ++i) {
            hub::ListedDevice device;
            device.description = ListedString(*driver, i, FT_OPEN_BY_DESCRIPTION);
            device.serial = ListedString(*driver, i, FT_OPEN_BY_SERIAL_NUMBER);
            DWORD location = 0;
            if (driver->ListDevices(reinterpret_cast<PVOID>(uintptr_t{i}), &location,
                                    FT_LIST_BY_INDEX | FT_OPEN_BY_LOCATION) != FT_OK)
                location = 0;
            device.location = static_cast<uint32_t>(location);
            device.key = DeviceKey(device.serial, device.location);
            char place[32];
            std::snprintf(place, sizeof place, "location 0x%X", unsigned(device.location));
            device.place = place;
            listed.push_back(std::move(device));
        }
        return listed;
    }

    const char *DeviceKind() const override { return "USB bridge"; }

    // By serial number where the bridge has one, else by its location.
    FT_STATUS Open(const hub::ListedDevice &device, hub::OpenDevice *&opened) override {
        opened = nullptr;
        const Driver *driver = LoadDriver();
        if (!driver) return FT_DEVICE_NOT_FOUND;
        FT_HANDLE handle = nullptr;
        char serial[FT_STRING_MAX] = {};
        // std::string::copy adds no terminator; the zeroed array, filled to one byte less than its
        // size, supplies it.
        device.serial.copy(serial, FT_STRING_MAX - 1);
        const FT_STATUS status =
            device.serial.empty()
                ? driver->OpenEx(reinterpret_cast<PVOID>(uintptr_t{device.location}), FT_OPEN_BY_LOCATION, &handle)
                : driver->OpenEx(serial, FT_OPEN_BY_SERIAL_NUMBER, &handle);
        if (status != FT_OK) return status;
        // Created only once the driver has opened the bridge, so `opened` stays null on each
        // failing path.
        opened = new VendorDevice(*driver, handle);
        return FT_OK;
    }
};

VendorBackend g_backend;
// Defined after g_backend because objects in one source file are initialised in the order of their
// definitions.
const hub::Registration kRegistered(g_backend, hub::list_order::kBridges);

}  // namespace
}  // namespace velmo::vendor
