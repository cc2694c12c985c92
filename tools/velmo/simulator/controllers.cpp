/*
 * Creates the process's virtual controllers and maps their 0-based indexes to FT_* device numbers.
 * The constructor fills m_ids and then calls Refresh(), which both lists and counts through them;
 * Open() works out the device number anew at each call.
 */
#include "controllers.h"

#include <cstdio>

namespace velmo::simulator {

Controllers::Controllers(int count) {
    for (vc::DeviceId id : vc::Controllers()) vc::RemoveController(id);
    for (int i = 0; i < count; ++i) {
        vc::DeviceInfo info;
        char serial[16];
        std::snprintf(serial, sizeof serial, "VV%06d", i + 1);
        info.serial = serial;
        m_serials.push_back(info.serial);
        info.location = uint32_t(0x0101 + i);
        m_ids.push_back(vc::AddController(info));
        // Nobody reads a simulator's transfer logs: off, so that its calls
        // build no records.
        vc::SetLogCapacity(m_ids.back(), 0);
    }
    Refresh();
}

int Controllers::DeviceNumber(int index) const {
    DWORD total = 0;
    if (FT_ListDevices(&total, nullptr, FT_LIST_NUMBER_ONLY) != FT_OK) return -1;
    // With five devices listed and three of them virtual, index 0 is device 2.
    return int(total) - Count() + index;
}

void Controllers::Refresh() {
    std::vector<sim::ListedController> list;
    // One count serves the whole pass, so that the bus is not enumerated again for each
    // controller.
    const int first = DeviceNumber(0);
    for (int i = 0; i < Count(); ++i) {
        char description[FT_STRING_MAX] = "";
        char serial[FT_STRING_MAX] = "";
        DWORD location = 0;
        const auto number = reinterpret_cast<PVOID>(uintptr_t(first + i));
        FT_ListDevices(number, description, FT_LIST_BY_INDEX | FT_OPEN_BY_DESCRIPTION);
        FT_ListDevices(number, serial, FT_LIST_BY_INDEX | FT_OPEN_BY_SERIAL_NUMBER);
        FT_ListDevices(number, &location, FT_LIST_BY_INDEX | FT_OPEN_BY_LOCATION);
        list.push_back({description, serial, uint32_t(location)});
    }
    m_list = std::move(list);
}

FT_STATUS Controllers::Open(int index, FT_HANDLE &handle) const {
    // Cleared first, so that a refused index leaves the caller a null handle.
    handle = nullptr;
    if (index < 0 || index >= Count()) return FT_DEVICE_NOT_FOUND;
    return FT_Open(DeviceNumber(index), &handle);
}

}  // namespace velmo::simulator
