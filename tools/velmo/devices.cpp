#include "devices.h"

#include "result_text.h"
#include "velmo_d2xx_listing.h"
#include "velmodll.h"

#include <algorithm>
#include <cstdint>
#include <ostream>
#include <sstream>

namespace velmo::console {
namespace {

// Read and write time-outs on an opened device, so a silent device cannot hang the console.
constexpr uint32_t kTimeoutMs = 1000;

// A failed query gives "?", so one unreadable device does not fail the whole list. The index
// travels in the pointer argument itself, not as an address.
std::string ListString(int index, uint32_t what) {
    char text[FT_STRING_MAX + 1] = {};
    void *arg = reinterpret_cast<void *>(static_cast<uintptr_t>(index));
    if (VELMO_ListDevices(arg, text, FT_LIST_BY_INDEX | what) != RC_OK) {
        return "?";
    }
    text[FT_STRING_MAX] = '\0';
    return text;
}

// At most five digits count as an index, which keeps std::stoi in range; 123456 is taken as a
// description.
bool IsIndex(const std::string &choice) {
    return !choice.empty() && choice.size() < 6 &&
           std::all_of(choice.begin(), choice.end(), [](char c) { return c >= '0' && c <= '9'; });
}

}  // namespace

bool ListDevices(std::vector<DeviceEntry> &devices, std::vector<std::string> &problems, std::ostream &err) {
    DWORD count = 0;
    const int32_t rc = VELMO_ListDevices(&count, nullptr, FT_LIST_NUMBER_ONLY);
    if (rc != RC_OK) {
        err << "velmo: cannot list devices: " << ResultText(rc) << '\n';
        return false;
    }
    devices.clear();
    for (int i = 0; i < static_cast<int>(count); ++i) {
        DeviceEntry entry;
        entry.index = i;
        entry.description = ListString(i, FT_OPEN_BY_DESCRIPTION);
        entry.serial = ListString(i, FT_OPEN_BY_SERIAL_NUMBER);
        devices.push_back(std::move(entry));
    }
    // What the driver knows beyond the list. It lists again, so a device
    // that came or went in between is not marked.
    const d2xx::Listing listing = d2xx::ListDevicesNow();
    if (listing.devices.size() == devices.size()) {
        for (size_t i = 0; i < devices.size(); ++i) {
            devices[i].inUse = listing.devices[i].inUse;
            devices[i].kind = listing.devices[i].kind;
            devices[i].place = listing.devices[i].place;
        }
    }
    problems = listing.problems;
    return true;
}

FT_HANDLE OpenDevice(const std::string &choice, std::ostream &err) {
    FT_HANDLE handle = nullptr;
    int32_t rc = RC_OK;
    if (choice.empty() || IsIndex(choice)) {
        rc = VELMO_Open(choice.empty() ? 0 : std::stoi(choice), &handle);
    } else {
        std::string description = choice;
        rc = VELMO_OpenEx(description.data(), FT_OPEN_BY_DESCRIPTION, &handle);
    }
    if (rc != RC_OK || handle == nullptr) {
        std::vector<DeviceEntry> devices;
        std::vector<std::string> problems;
        std::ostringstream ignored;
        ListDevices(devices, problems, ignored);
        // Held elsewhere when every device the choice names is.
        const int number = choice.empty() ? 0 : IsIndex(choice) ? std::stoi(choice) : -1;
        bool chosen = false, held = true;
        for (const DeviceEntry &d : devices) {
            if (number >= 0 ? d.index != number : d.description != choice) continue;
            chosen = true;
            held = held && d.inUse;
        }
        const bool inUse = rc == RC_NOT_OPENED && chosen && held;
        err << "velmo: cannot open device " << (choice.empty() ? "0" : "\"" + choice + "\"") << ": "
            << (inUse ? "in use by another program" : ResultText(rc)) << '\n';
        if (rc == RC_NOT_OPENED && !inUse) err << AccessHint();
        for (const std::string &problem : problems) err << "velmo: " << problem << '\n';
        return nullptr;
    }
    VELMO_SetTimeouts(handle, kTimeoutMs, kTimeoutMs);
    return handle;
}

OpenedDevice::~OpenedDevice() {
    if (m_handle != nullptr) VELMO_Close(m_handle);
}

FT_HANDLE OpenedDevice::Get() {
    if (!m_tried) {
        // Set before the attempt, so a failed open is neither retried nor reported again.
        m_tried = true;
        m_handle = OpenDevice(m_choice, m_err);
    }
    return m_handle;
}

}  // namespace velmo::console
