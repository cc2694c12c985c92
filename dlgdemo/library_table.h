// library_table.h - the six library functions the program calls, as one
// table of function pointers.
//
// The program reaches velmodll only through this table. The program's table
// is bound to the library when the program loads (LinkedLibrary); tests put
// a recording table in its place.
#pragma once

#include "velmodll.h"

struct LibraryTable {
    decltype(&VELMO_OpenEx) OpenEx;
    decltype(&VELMO_ListDevices) ListDevices;
    decltype(&VELMO_Close) Close;
    decltype(&VELMO_WRParamStr) WRParamStr;
    decltype(&VELMO_RDParamStr) RDParamStr;
    decltype(&VELMO_WTParamStr) WTParamStr;
};

// The table over libvelmodll, linked at load time. (ELF has no ordinals; a
// Windows build binds ordinals 2, 3, 4, 16, 17 and 20.)
const LibraryTable &LinkedLibrary();
