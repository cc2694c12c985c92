#include "devices.h"

#include "result_text.h"
#include "velmodll.h"

#include <algorithm>
#include <cstdint>
#include <ostream>

namespace velmo::console {
namespace {

// Read and write time-outs on an opened device, so a silent device cannot hang the console.
constexpr uint32_t kTimeoutMs = 1000;

std::string ListString(int index, uint32_t what) {
    char text[FT_STRING_MAX + 1] = {};
    void *arg = reinterpret_cast<void *>(static_cast<uintptr_t>(index));
    if (VELMO_ListDevices(arg, text, FT_LIST_BY_INDEX | what) != RC_OK) {
        return "?";
    }
    text[FT_STRING_MAX] = '\0';
    return text;
}

bool IsIndex(const std::string &choice) {
    return !choice.empty() && choice.size() < 6 &&
           std::all_of(choice.begin(), choice.end(), [](char c) { return c >= '0' && c <= '9'; });
}

}  // namespace

bool ListDevices(std::vector<DeviceEntry> &devices, std::ostream &err) {
    DWORD count = 0;
    const int32_t rc = VELMO_ListDevices(&count, nullptr, FT_LIST_NUMBER_ONLY);
    if (rc != RC_OK) {
        err << "velmo: cannot list devices: " << ResultText(rc) << '\n';
        return false;
    }
    devices.clear();
    for (int i = 0; i < static_cast<int>(count); ++i) {
        devices.push_back({i, ListString(i, FT_OPEN_BY_DESCRIPTION), ListString(i, FT_OPEN_BY_SERIAL_NUMBER)});
    }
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
        err << "velmo: cannot open device " << (choice.empty() ? "0" : "\"" + choice + "\"") << ": " << ResultText(rc)
            << '\n';
        if (rc == RC_NOT_OPENED) err << AccessHint();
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
        m_tried = true;
        m_handle = OpenDevice(m_choice, m_err);
    }
    return m_handle;
}

}  // namespace velmo::console
