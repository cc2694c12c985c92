// The table over velmodll, bound by the loader when the program starts. On
// Windows the import library that velmodll's build makes lists its exports
// by ordinal only, so the program imports these six as ordinals 2, 3, 4,
// 16, 17 and 20 (tests/windows checks the import table).
#include "library_table.h"

const LibraryTable &LinkedLibrary() {
    static const LibraryTable table{
        VELMO_OpenEx, VELMO_ListDevices, VELMO_Close, VELMO_WRParamStr, VELMO_RDParamStr, VELMO_WTParamStr,
    };
    return table;
}
