// The driver calls of the library's own operations: the wrappers' work
// without their device lock, for code that holds it already.
#pragma once

#include "velmo_d2xx.h"

#include <cstdint>

namespace velmo::driver {

int32_t Read(FT_HANDLE handle, void *buffer, DWORD bytesToRead, DWORD *bytesRead);
int32_t Write(FT_HANDLE handle, void *buffer, DWORD bytesToWrite, DWORD *bytesWritten);
int32_t Purge(FT_HANDLE handle, ULONG mask);

}  // namespace velmo::driver
