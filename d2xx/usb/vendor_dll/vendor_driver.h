// The bridge vendor's D2XX driver, ftd2xx.dll, loaded at run time. Its 11
// functions are found by their plain names (undecorated at both widths) and
// use __stdcall, as ours do. The EEPROM functions take the vendor's record
// (vendor_record.h), not our FT_PROGRAM_DATA.
#pragma once

#include "usb/vendor_dll/vendor_record.h"
#include "velmo_d2xx.h"

namespace velmo::vendor {

struct Driver {
    FT_STATUS(FT_CALL *Open)(int, FT_HANDLE *);
    FT_STATUS(FT_CALL *OpenEx)(PVOID, DWORD, FT_HANDLE *);
    FT_STATUS(FT_CALL *ListDevices)(PVOID, PVOID, DWORD);
    FT_STATUS(FT_CALL *Close)(FT_HANDLE);
    FT_STATUS(FT_CALL *Read)(FT_HANDLE, LPVOID, DWORD, LPDWORD);
    FT_STATUS(FT_CALL *Write)(FT_HANDLE, LPVOID, DWORD, LPDWORD);
    FT_STATUS(FT_CALL *Purge)(FT_HANDLE, ULONG);
    FT_STATUS(FT_CALL *SetTimeouts)(FT_HANDLE, ULONG, ULONG);
    FT_STATUS(FT_CALL *ResetDevice)(FT_HANDLE);
    FT_STATUS(FT_CALL *EeRead)(FT_HANDLE, VendorRecord *);
    FT_STATUS(FT_CALL *EeProgram)(FT_HANDLE, VendorRecord *);
};

// The driver with every function bound, or null while ftd2xx.dll cannot be
// loaded or lacks one of them. Looked for again at each call until found,
// in the program's folder and the system folder only (not the current
// folder or PATH, where any file of that name could stand in for it).
// Once found it stays loaded.
const Driver *LoadDriver();

}  // namespace velmo::vendor
