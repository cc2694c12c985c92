// FT_ListDevices: the count, one device's description, serial number or
// location by index, or all of them.
#include "hub/device_list.h"
#include "hub/records.h"

#include <cstring>

namespace velmo::hub {
namespace {

constexpr DWORD kWhatMask = FT_OPEN_BY_SERIAL_NUMBER | FT_OPEN_BY_DESCRIPTION | FT_OPEN_BY_LOCATION;
constexpr DWORD kHowMask = FT_LIST_NUMBER_ONLY | FT_LIST_BY_INDEX | FT_LIST_ALL;

void CopyString(const std::string &text, char *to) {
    const size_t n = std::min(text.size(), size_t(FT_STRING_MAX - 1));
    std::memcpy(to, text.data(), n);
    to[n] = '\0';
}

const std::string &StringOf(const ListedDevice &device, DWORD what) {
    return what == FT_OPEN_BY_SERIAL_NUMBER ? device.serial : device.description;
}

// A fault armed on any listed device answers the listing.
std::optional<FT_STATUS> ListFault(const std::vector<Entry> &entries) {
    for (const Entry &e : entries) {
        if (auto fault = e.backend->TakeFault(e.device, Call::ListDevices)) {
            Transfer t = MakeTransfer(Call::ListDevices);
            t.status = fault->status;
            Record(*e.backend, e.device, t);
            return fault->status;
        }
    }
    return std::nullopt;
}

FT_STATUS ByIndex(const std::vector<Entry> &entries, PVOID pArg1, PVOID pArg2, DWORD what) {
    if (pArg2 == nullptr) return FT_INVALID_PARAMETER;
    const auto index = static_cast<DWORD>(reinterpret_cast<uintptr_t>(pArg1));
    if (index >= entries.size()) return FT_DEVICE_NOT_FOUND;
    const ListedDevice &device = entries[index].device;
    if (what == FT_OPEN_BY_LOCATION)
        *static_cast<DWORD *>(pArg2) = device.location;
    else
        CopyString(StringOf(device, what), static_cast<char *>(pArg2));
    return FT_OK;
}

// pArg1 is the caller's array of buffer pointers, ended by a null pointer;
// no more buffers are filled than the array holds. The count is always the
// number of devices.
FT_STATUS All(const std::vector<Entry> &entries, PVOID pArg1, PVOID pArg2, DWORD what) {
    // An array of locations carries no end mark, so its size is unknown.
    if (what == FT_OPEN_BY_LOCATION) return FT_INVALID_ARGS;
    if (pArg1 == nullptr || pArg2 == nullptr) return FT_INVALID_PARAMETER;
    char **buffers = static_cast<char **>(pArg1);
    for (size_t i = 0; i < entries.size() && buffers[i] != nullptr; ++i)
        CopyString(StringOf(entries[i].device, what), buffers[i]);
    *static_cast<DWORD *>(pArg2) = static_cast<DWORD>(entries.size());
    return FT_OK;
}

}  // namespace
}  // namespace velmo::hub

using namespace velmo::hub;

extern "C" FT_API FT_STATUS FT_CALL FT_ListDevices(PVOID pArg1, PVOID pArg2, DWORD Flags) {
    std::lock_guard<std::mutex> lock(TableMutex());
    const std::vector<Entry> entries = ListAll();
    if (auto status = ListFault(entries)) return *status;

    const DWORD how = Flags & kHowMask;
    const DWORD what = Flags & kWhatMask;
    if ((Flags & ~(kHowMask | kWhatMask)) != 0) return FT_INVALID_ARGS;
    switch (how) {
    case FT_LIST_NUMBER_ONLY:
        if (pArg1 == nullptr) return FT_INVALID_PARAMETER;
        *static_cast<DWORD *>(pArg1) = static_cast<DWORD>(entries.size());
        return FT_OK;
    case FT_LIST_BY_INDEX:
    case FT_LIST_ALL:
        if (what != FT_OPEN_BY_SERIAL_NUMBER && what != FT_OPEN_BY_DESCRIPTION && what != FT_OPEN_BY_LOCATION)
            return FT_INVALID_ARGS;
        return how == FT_LIST_BY_INDEX ? ByIndex(entries, pArg1, pArg2, what) : All(entries, pArg1, pArg2, what);
    default: return FT_INVALID_ARGS;
    }
}
