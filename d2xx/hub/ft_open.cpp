// FT_Open, FT_OpenEx and FT_Close.
#include "hub/device_list.h"
#include "hub/handles.h"
#include "hub/records.h"

#include <string_view>

namespace velmo::hub {
namespace {

// Call with TableMutex() held.
FT_STATUS OpenEntry(const Entry &entry, Call call, FT_HANDLE *pHandle) {
    Transfer t = MakeTransfer(call);
    if (auto fault = entry.backend->TakeFault(entry.device, call)) {
        t.status = fault->status;
        Record(*entry.backend, entry.device, t);
        return t.status;
    }
    OpenDevice *opened = nullptr;
    t.status = entry.backend->Open(entry.device, opened);
    if (t.status != FT_OK || opened == nullptr) {
        if (t.status == FT_OK) t.status = FT_DEVICE_NOT_OPENED;
        Record(*entry.backend, entry.device, t);
        return t.status;
    }
    t.handle = AddHandle(entry.backend, opened);
    if (t.handle == nullptr) {
        opened->Close();
        delete opened;
        t.status = FT_INSUFFICIENT_RESOURCES;
        Record(*entry.backend, entry.device, t);
        return t.status;
    }
    Record(*opened, t);
    *pHandle = t.handle;
    return FT_OK;
}

bool Matches(const ListedDevice &device, PVOID pArg1, DWORD flags) {
    if (flags == FT_OPEN_BY_LOCATION)
        return device.location == static_cast<uint32_t>(reinterpret_cast<uintptr_t>(pArg1));
    // Never read more of the caller's string than the longest name.
    const char *text = static_cast<const char *>(pArg1);
    size_t length = 0;
    while (length < FT_STRING_MAX && text[length] != '\0') ++length;
    const std::string_view wanted(text, length);
    return wanted == (flags == FT_OPEN_BY_SERIAL_NUMBER ? device.serial : device.description);
}

}  // namespace
}  // namespace velmo::hub

using namespace velmo::hub;

extern "C" FT_API FT_STATUS FT_CALL FT_Open(int deviceNumber, FT_HANDLE *pHandle) {
    std::lock_guard<std::mutex> lock(TableMutex());
    if (pHandle == nullptr) return FT_INVALID_PARAMETER;
    *pHandle = nullptr;
    const std::vector<Entry> entries = ListAll();
    if (deviceNumber < 0 || static_cast<size_t>(deviceNumber) >= entries.size()) return FT_DEVICE_NOT_FOUND;
    return OpenEntry(entries[static_cast<size_t>(deviceNumber)], Call::Open, pHandle);
}

// Opens the first matching device that can be opened; when every match
// fails, the last failure is the answer.
extern "C" FT_API FT_STATUS FT_CALL FT_OpenEx(PVOID pArg1, DWORD Flags, FT_HANDLE *pHandle) {
    std::lock_guard<std::mutex> lock(TableMutex());
    if (pHandle == nullptr) return FT_INVALID_PARAMETER;
    *pHandle = nullptr;
    if (Flags != FT_OPEN_BY_SERIAL_NUMBER && Flags != FT_OPEN_BY_DESCRIPTION && Flags != FT_OPEN_BY_LOCATION)
        return FT_INVALID_ARGS;
    if (Flags != FT_OPEN_BY_LOCATION && pArg1 == nullptr) return FT_INVALID_PARAMETER;
    FT_STATUS status = FT_DEVICE_NOT_FOUND;
    for (const Entry &entry : ListAll()) {
        if (!Matches(entry.device, pArg1, Flags)) continue;
        status = OpenEntry(entry, Call::OpenEx, pHandle);
        if (status == FT_OK) break;
    }
    return status;
}

// The handle is released only once its device is closed, so a call still
// running on it finishes first and a failed close (a fault) leaves it open.
extern "C" FT_API FT_STATUS FT_CALL FT_Close(FT_HANDLE ftHandle) {
    Transfer t = MakeTransfer(Call::Close, ftHandle);
    HeldHandle handle(ftHandle);
    if (!handle) {
        t.status = FT_INVALID_HANDLE;
        RecordStray(t);
        return t.status;
    }
    OpenDevice &device = handle.Device();
    if (auto fault = device.TakeFault(Call::Close)) {
        t.status = fault->status;
        Record(device, t);
        return t.status;
    }
    t.status = device.Close();
    Record(device, t);
    handle.Release();
    return t.status;
}
