/* A host that uses every export of velmodll, linked with the import library
 * of a cross-built tree by check_dll_exports.cmake: its import table shows
 * how that library makes hosts bind (by ordinal only, all 44). */
#include "velmodll.h"

#include <stddef.h>

typedef void (*AnyFunction)(void);

#define USE(f) (AnyFunction)(f)

const AnyFunction kExports[] = {
    USE(VELMO_Open),
    USE(VELMO_OpenEx),
    USE(VELMO_ListDevices),
    USE(VELMO_Close),
    USE(VELMO_Purge),
    USE(VELMO_SetTimeouts),
    USE(VELMO_ResetDevice),
    USE(VELMO_SetFIFOByteData),
    USE(VELMO_GetWordData),
    USE(VELMO_SetWordData),
    USE(VELMO_SetParam),
    USE(VELMO_GetParam),
    USE(VELMO_SetParamUser),
    USE(VELMO_GetParamUser),
    USE(VELMO_WRParamStr),
    USE(VELMO_RDParamStr),
    USE(VELMO_LDParamStr),
    USE(VELMO_SetEventStr),
    USE(VELMO_WTParamStr),
    USE(VELMO_WaitForWSISSAME),
    USE(VELMO_WaitForRBFIFONotEmpty),
    USE(VELMO_WaitForRBFIFOEmpty),
    USE(VELMO_WaitForCDFIFONotHalfFull),
    USE(VELMO_WaitForRBFIFOHalfFull),
    USE(VELMO_SethWnd),
    USE(VELMO_Reset),
    USE(VELMO_StartIFIFO),
    USE(VELMO_GetParamOption),
    USE(VELMO_IsParamReadOnly),
    USE(VELMO_IsParamGev),
    USE(VELMO_IsVelmoParam),
    USE(VELMO_GetParamType),
    USE(VELMO_GetParamAddr),
    USE(VELMO_Read),
    USE(VELMO_Write),
    USE(VELMO_ReadProEEP),
    USE(VELMO_WriteProEEP),
    USE(VELMO_SetEEPROMBlock),
    USE(VELMO_EraseChip),
    USE(VELMO_EEPWaitForWrite),
    USE(VELMO_ReadID25),
    USE(VELMO_GetRom),
    USE(VELMO_SetRom),
    USE(VELMO_Reverse),
};

int main(void) {
    size_t present = 0;
    for (size_t i = 0; i < sizeof kExports / sizeof kExports[0]; ++i) present += kExports[i] != NULL;
    return present == 44 ? 0 : 1;
}
