#include "library_table.h"

const LibraryTable &LinkedLibrary() {
    static const LibraryTable table{
        VELMO_OpenEx, VELMO_ListDevices, VELMO_Close, VELMO_WRParamStr, VELMO_RDParamStr, VELMO_WTParamStr,
    };
    return table;
}
