/* velmo_d2xx_operations.h - the 11 FT_* operations of the d2xx layer, listed
 * once. Every other list of them is made from this one: the call record's
 * Call and its names, the export table of the Windows DLL (generated at
 * configure time) and the binding of the bridge vendor's driver.
 *
 * X(Name, Function): Name is the operation in C++ (velmo::d2xx::Call::Name),
 * Function the exported function that performs it. */
#ifndef VELMO_D2XX_OPERATIONS_H
#define VELMO_D2XX_OPERATIONS_H

#define VELMO_D2XX_OPERATIONS(X)   \
    X(Open, FT_Open)               \
    X(OpenEx, FT_OpenEx)           \
    X(ListDevices, FT_ListDevices) \
    X(Close, FT_Close)             \
    X(Read, FT_Read)               \
    X(Write, FT_Write)             \
    X(Purge, FT_Purge)             \
    X(SetTimeouts, FT_SetTimeouts) \
    X(ResetDevice, FT_ResetDevice) \
    X(EeRead, FT_EE_Read)          \
    X(EeProgram, FT_EE_Program)

#endif
