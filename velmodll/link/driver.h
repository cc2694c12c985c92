// The driver calls of the library's own operations: the wrappers' calls
// and status mapping without their lock, for code that already holds the
// device's lock for the whole operation.
#pragma once

#include "velmo_d2xx.h"

#include <cstdint>

namespace velmo {

int32_t DriverPurge(FT_HANDLE handle, ULONG mask);
int32_t DriverRead(FT_HANDLE handle, void *buffer, DWORD bytesToRead, DWORD *bytesRead);
int32_t DriverWrite(FT_HANDLE handle, void *buffer, DWORD bytesToWrite, DWORD *bytesWritten);

}  // namespace velmo
