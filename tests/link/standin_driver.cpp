// A stand-in D2XX library: the 11 FT_* functions and nothing of ours. It
// answers every call with FT_OK, takes every byte written and remembers the
// last write, so that a test can see velmodll bind to it at load time.
#include "standin_driver.h"

#include <cstring>

namespace {

uint8_t g_lastWrite[1024];
uint32_t g_lastWriteBytes = 0;
int g_calls = 0;

FT_STATUS Answer(FT_STATUS status) {
    ++g_calls;
    return status;
}

}  // namespace

int StandInCalls() { return g_calls; }

std::vector<uint8_t> StandInLastWrite() { return {g_lastWrite, g_lastWrite + g_lastWriteBytes}; }

extern "C" {

FT_STATUS FT_CALL FT_Open(int, FT_HANDLE *handle) {
    ++g_calls;
    *handle = &g_calls;
    return FT_OK;
}
FT_STATUS FT_CALL FT_OpenEx(PVOID, DWORD, FT_HANDLE *handle) { return FT_Open(0, handle); }
FT_STATUS FT_CALL FT_ListDevices(PVOID, PVOID, DWORD) { return Answer(FT_DEVICE_LIST_NOT_READY); }
FT_STATUS FT_CALL FT_Close(FT_HANDLE) { return Answer(FT_OK); }
FT_STATUS FT_CALL FT_Read(FT_HANDLE, LPVOID, DWORD, LPDWORD read) {
    *read = 0;
    return Answer(FT_OK);
}
FT_STATUS FT_CALL FT_Write(FT_HANDLE, LPVOID buffer, DWORD bytes, LPDWORD written) {
    ++g_calls;
    g_lastWriteBytes = bytes < sizeof g_lastWrite ? bytes : sizeof g_lastWrite;
    std::memcpy(g_lastWrite, buffer, g_lastWriteBytes);
    *written = bytes;
    return FT_OK;
}
FT_STATUS FT_CALL FT_Purge(FT_HANDLE, ULONG) { return Answer(FT_OK); }
FT_STATUS FT_CALL FT_SetTimeouts(FT_HANDLE, ULONG, ULONG) { return Answer(FT_OK); }
FT_STATUS FT_CALL FT_ResetDevice(FT_HANDLE) { return Answer(FT_OK); }
FT_STATUS FT_CALL FT_EE_Read(FT_HANDLE, PFT_PROGRAM_DATA) { return Answer(FT_EEPROM_READ_FAILED); }
FT_STATUS FT_CALL FT_EE_Program(FT_HANDLE, PFT_PROGRAM_DATA) { return Answer(FT_OK); }
}
