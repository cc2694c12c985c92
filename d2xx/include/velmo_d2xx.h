/*
 * velmo_d2xx.h - the D2XX operations of the USB bridge driver layer.
 *
 * Our own layer over the USB-to-FIFO bridges: real bridges through libusb
 * (libftdi1), the controllers of a running simulator (velmo sim) and the
 * in-process virtual controllers of the control API (velmo_virtual.h),
 * listed in that order, behind the published D2XX function names, argument
 * lists and status values. Any library that provides these 11 functions
 * with the same statuses can stand in its place at load time.
 *
 * Threads: every function may be called from any thread. Calls on one
 * handle are serialised (FT_Close waits for a call in flight on its handle,
 * which is invalid afterwards); calls on different devices run in parallel.
 * Listing and opening share the device table's lock, which no transfer
 * waits for.
 */
#ifndef VELMO_D2XX_H
#define VELMO_D2XX_H

#include <stdint.h>

#if defined(_WIN32)
#define FT_CALL __stdcall
/* The DLL exports the FT_* names from velmo_d2xx.def, undecorated at both
   widths as the bridge vendor's driver does. */
#if defined(VELMO_D2XX_BUILD)
#define FT_API
#else
#define FT_API __declspec(dllimport)
#endif
#else
#define FT_CALL
#define FT_API __attribute__((visibility("default")))
#endif

#ifdef __cplusplus
extern "C" {
#endif

/* 32-bit unsigned everywhere; on Windows spelled as <windows.h> spells them,
   so that a host may include both headers. */
#if defined(_WIN32)
typedef unsigned long DWORD;
typedef unsigned long ULONG;
typedef unsigned short WORD;
typedef unsigned char UCHAR;
#else
typedef uint32_t DWORD;
typedef uint32_t ULONG;
typedef uint16_t WORD;
typedef uint8_t UCHAR;
#endif
typedef DWORD FT_STATUS;
typedef void *FT_HANDLE;
typedef void *PVOID;
typedef void *LPVOID;
typedef DWORD *LPDWORD;

/* Status values. */
enum {
    FT_OK = 0,
    FT_INVALID_HANDLE = 1,
    FT_DEVICE_NOT_FOUND = 2,
    FT_DEVICE_NOT_OPENED = 3,
    FT_IO_ERROR = 4,
    FT_INSUFFICIENT_RESOURCES = 5,
    FT_INVALID_PARAMETER = 6,
    FT_INVALID_BAUD_RATE = 7,
    FT_DEVICE_NOT_OPENED_FOR_ERASE = 8,
    FT_DEVICE_NOT_OPENED_FOR_WRITE = 9,
    FT_FAILED_TO_WRITE_DEVICE = 10,
    FT_EEPROM_READ_FAILED = 11,
    FT_EEPROM_WRITE_FAILED = 12,
    FT_EEPROM_ERASE_FAILED = 13,
    FT_EEPROM_NOT_PRESENT = 14,
    FT_EEPROM_NOT_PROGRAMMED = 15,
    FT_INVALID_ARGS = 16,
    FT_NOT_SUPPORTED = 17,
    FT_OTHER_ERROR = 18,
    FT_DEVICE_LIST_NOT_READY = 19
};

/* FT_OpenEx flags; also combined with FT_LIST_BY_INDEX / FT_LIST_ALL. */
#define FT_OPEN_BY_SERIAL_NUMBER 1u
#define FT_OPEN_BY_DESCRIPTION 2u
#define FT_OPEN_BY_LOCATION 4u

/* FT_ListDevices flags. */
#define FT_LIST_NUMBER_ONLY 0x80000000u
#define FT_LIST_BY_INDEX 0x40000000u
#define FT_LIST_ALL 0x20000000u

/* FT_Purge mask bits. */
#define FT_PURGE_RX 1u
#define FT_PURGE_TX 2u

/* Longest description or serial number, zero included. */
#define FT_STRING_MAX 64

/* The bridge's EEPROM record (our layout). Strings are zero-terminated. */
typedef struct ft_program_data {
    DWORD Signature1; /* 0x00000000 */
    DWORD Signature2; /* 0xFFFFFFFF */
    DWORD Version;    /* layout version: 1 */
    WORD VendorId;
    WORD ProductId;
    char Manufacturer[32];
    char ManufacturerId[16];
    char Description[FT_STRING_MAX];
    char SerialNumber[16];
    WORD MaxPower;       /* mA */
    WORD SelfPowered;    /* 0 or 1 */
    WORD RemoteWakeup;   /* 0 or 1 */
    WORD PullDownEnable; /* 0 or 1 */
} FT_PROGRAM_DATA, *PFT_PROGRAM_DATA;

/* Unplugging. While the device behind an open handle is unplugged, every
   call on the handle returns FT_IO_ERROR, and FT_Close succeeds. Once the
   same device is back in the same place (a bridge in the same USB port with
   the same serial number), the old handle works again; bytes that were on
   their way are lost. While the handle stays open, the device cannot be
   opened a second time, plugged in or not. Real bridges and virtual
   controllers behave alike. */
FT_API FT_STATUS FT_CALL FT_Open(int deviceNumber, FT_HANDLE *pHandle);
FT_API FT_STATUS FT_CALL FT_OpenEx(PVOID pArg1, DWORD Flags, FT_HANDLE *pHandle);
FT_API FT_STATUS FT_CALL FT_ListDevices(PVOID pArg1, PVOID pArg2, DWORD Flags);
FT_API FT_STATUS FT_CALL FT_Close(FT_HANDLE ftHandle);
FT_API FT_STATUS FT_CALL FT_Read(FT_HANDLE ftHandle, LPVOID lpBuffer, DWORD dwBytesToRead, LPDWORD lpBytesReturned);
FT_API FT_STATUS FT_CALL FT_Write(FT_HANDLE ftHandle, LPVOID lpBuffer, DWORD dwBytesToWrite, LPDWORD lpBytesWritten);
FT_API FT_STATUS FT_CALL FT_Purge(FT_HANDLE ftHandle, ULONG Mask);
FT_API FT_STATUS FT_CALL FT_SetTimeouts(FT_HANDLE ftHandle, ULONG ReadTimeout, ULONG WriteTimeout);
FT_API FT_STATUS FT_CALL FT_ResetDevice(FT_HANDLE ftHandle);
FT_API FT_STATUS FT_CALL FT_EE_Read(FT_HANDLE ftHandle, PFT_PROGRAM_DATA pData);
FT_API FT_STATUS FT_CALL FT_EE_Program(FT_HANDLE ftHandle, PFT_PROGRAM_DATA pData);

#ifdef __cplusplus
}
#endif

#endif
