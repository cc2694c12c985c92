// The driver wrappers: the only code of the library that calls FT_*. Each
// passes its arguments on unchanged, calls the driver once and maps the
// status it returns through its table. The exported ones with a handle hold
// its device lock, so that they never cut into another thread's operation
// on it; the library's own operations, which hold it already, read, write
// and purge through velmo::driver without taking it again.
#include "link/device_lock.h"
#include "link/device_notes.h"
#include "link/driver.h"
#include "velmodll.h"

#include <cstddef>

using velmo::DeviceLock;
using velmo::ForgetNotes;
using velmo::ForgetStaleReply;

namespace {

struct StatusRow {
    FT_STATUS status;
    int32_t code;
};

// FT_OK is 0 in every table; a status no row names gives `other`.
template <std::size_t N>
int32_t MapStatus(FT_STATUS status, const StatusRow (&rows)[N], int32_t other) {
    if (status == FT_OK) return RC_OK;
    for (const StatusRow &row : rows)
        if (row.status == status) return row.code;
    return other;
}

// For the wrappers whose only named status is FT_OK.
int32_t MapStatus(FT_STATUS status, int32_t other) { return status == FT_OK ? RC_OK : other; }

constexpr StatusRow kOpenRows[] = {
    {FT_DEVICE_NOT_FOUND, RC_NOT_FOUND},
    {FT_DEVICE_NOT_OPENED, RC_NOT_OPENED},
};
constexpr StatusRow kListRows[] = {{FT_DEVICE_LIST_NOT_READY, RC_NOT_READY}};
constexpr StatusRow kCloseRows[] = {{FT_DEVICE_NOT_OPENED, RC_NOT_OPENED}};
constexpr StatusRow kResetRows[] = {{FT_OTHER_ERROR, RC_NOT_READY}};
constexpr StatusRow kReadRows[] = {{FT_DEVICE_NOT_OPENED, RC_NOT_READY}};
constexpr StatusRow kWriteRows[] = {
    {FT_DEVICE_NOT_OPENED_FOR_WRITE, RC_WRITE_FAILED},
    {FT_FAILED_TO_WRITE_DEVICE, RC_WRITE_FAILED},
};
constexpr StatusRow kEeReadRows[] = {{FT_EEPROM_READ_FAILED, RC_EEPROM_READ_FAILED}};
constexpr StatusRow kEeProgramRows[] = {{FT_EEPROM_WRITE_FAILED, RC_WRITE_FAILED}};

}  // namespace

namespace velmo::driver {

int32_t Read(FT_HANDLE handle, void *buffer, DWORD bytesToRead, DWORD *bytesRead) {
    return MapStatus(FT_Read(handle, buffer, bytesToRead, bytesRead), kReadRows, RC_DEVICE_ERROR);
}

int32_t Write(FT_HANDLE handle, void *buffer, DWORD bytesToWrite, DWORD *bytesWritten) {
    return MapStatus(FT_Write(handle, buffer, bytesToWrite, bytesWritten), kWriteRows, RC_DEVICE_ERROR);
}

int32_t Purge(FT_HANDLE handle, ULONG mask) {
    const int32_t result = MapStatus(FT_Purge(handle, mask), RC_DEVICE_ERROR);
    if (result == RC_OK && (mask & FT_PURGE_RX) != 0) ForgetStaleReply(handle);
    return result;
}

}  // namespace velmo::driver

int32_t VELMO_CALL VELMO_Open(int deviceNumber, FT_HANDLE *handle) {
    return MapStatus(FT_Open(deviceNumber, handle), kOpenRows, RC_DEVICE_ERROR);
}

int32_t VELMO_CALL VELMO_OpenEx(void *arg1, DWORD flags, FT_HANDLE *handle) {
    return MapStatus(FT_OpenEx(arg1, flags, handle), kOpenRows, RC_DEVICE_ERROR);
}

int32_t VELMO_CALL VELMO_ListDevices(void *arg1, void *arg2, DWORD flags) {
    return MapStatus(FT_ListDevices(arg1, arg2, flags), kListRows, RC_BAD_ARGUMENT);
}

int32_t VELMO_CALL VELMO_Close(FT_HANDLE handle) {
    const DeviceLock lock(handle);
    const int32_t result = MapStatus(FT_Close(handle), kCloseRows, RC_DEVICE_ERROR);
    if (result == RC_OK) ForgetNotes(handle);
    return result;
}

int32_t VELMO_CALL VELMO_Purge(FT_HANDLE handle, ULONG mask) {
    const DeviceLock lock(handle);
    return velmo::driver::Purge(handle, mask);
}

int32_t VELMO_CALL VELMO_SetTimeouts(FT_HANDLE handle, ULONG readTimeout, ULONG writeTimeout) {
    const DeviceLock lock(handle);
    return MapStatus(FT_SetTimeouts(handle, readTimeout, writeTimeout), RC_DEVICE_ERROR);
}

int32_t VELMO_CALL VELMO_ResetDevice(FT_HANDLE handle) {
    const DeviceLock lock(handle);
    return MapStatus(FT_ResetDevice(handle), kResetRows, RC_DEVICE_ERROR);
}

int32_t VELMO_CALL VELMO_Read(FT_HANDLE handle, void *buffer, DWORD bytesToRead, DWORD *bytesRead) {
    const DeviceLock lock(handle);
    return velmo::driver::Read(handle, buffer, bytesToRead, bytesRead);
}

int32_t VELMO_CALL VELMO_Write(FT_HANDLE handle, void *buffer, DWORD bytesToWrite, DWORD *bytesWritten) {
    const DeviceLock lock(handle);
    return velmo::driver::Write(handle, buffer, bytesToWrite, bytesWritten);
}

int32_t VELMO_CALL VELMO_ReadProEEP(FT_HANDLE handle, FT_PROGRAM_DATA *data) {
    const DeviceLock lock(handle);
    return MapStatus(FT_EE_Read(handle, data), kEeReadRows, RC_DEVICE_ERROR);
}

int32_t VELMO_CALL VELMO_WriteProEEP(FT_HANDLE handle, FT_PROGRAM_DATA *data) {
    const DeviceLock lock(handle);
    return MapStatus(FT_EE_Program(handle, data), kEeProgramRows, RC_DEVICE_ERROR);
}
