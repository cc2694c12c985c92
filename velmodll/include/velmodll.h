/*
 * velmodll.h - host interface of the motion controller library.
 *
 * Every device function takes the handle that VELMO_Open or VELMO_OpenEx
 * returned and returns a result code (RC_*). The library keeps no lock and
 * one shared command buffer: no two calls into it may overlap, from any
 * threads, for any devices. Host programs serialise their calls.
 */
#ifndef VELMODLL_H
#define VELMODLL_H

#include <stdint.h>

#include "velmo_d2xx.h"

#if defined(_WIN32)
#  define VELMO_CALL __stdcall
#  if defined(VELMODLL_BUILD)
#    define VELMO_API __declspec(dllexport)
#  else
#    define VELMO_API __declspec(dllimport)
#  endif
#else
#  define VELMO_CALL
#  define VELMO_API __attribute__((visibility("default")))
#endif

#ifdef __cplusplus
extern "C" {
#endif

/* Result codes. Keep in step with the name table in link/result_codes.cpp. */
enum {
    RC_OK = 0,
    RC_WRITE_FAILED = 1,
    RC_EEPROM_READ_FAILED = 2,
    RC_NO_REPLY = 3,
    RC_TRANSFER_FAILED = 4,
    RC_NOT_OPENED = 5,
    RC_NOT_FOUND = 6,
    RC_BAD_ARGUMENT = 7,
    RC_DEVICE_ERROR = 8,
    RC_NOT_READY = 9,
    RC_COMMAND_FIFO_FULL = 10,
    /* 11 is never produced. */
    RC_NOT_ACKNOWLEDGED = 12
};

/* Access kinds of the numeric parameter functions. */
#define ACCESS_16 0x01000000u
#define ACCESS_32 0x02000000u
#define ACCESS_64 0x04000000u
#define ACCESS_TRIGGER 0x08000000u
#define ACCESS_BLOCK 0x10000000u /* plus the word count */

/* Device operations. */
VELMO_API int32_t VELMO_CALL VELMO_Open(int deviceNumber, FT_HANDLE *handle);
VELMO_API int32_t VELMO_CALL VELMO_OpenEx(void *arg1, uint32_t flags, FT_HANDLE *handle);
VELMO_API int32_t VELMO_CALL VELMO_ListDevices(void *arg1, void *arg2, uint32_t flags);
VELMO_API int32_t VELMO_CALL VELMO_Close(FT_HANDLE handle);
VELMO_API int32_t VELMO_CALL VELMO_Purge(FT_HANDLE handle, uint32_t mask);
VELMO_API int32_t VELMO_CALL VELMO_SetTimeouts(FT_HANDLE handle, uint32_t readTimeout, uint32_t writeTimeout);
VELMO_API int32_t VELMO_CALL VELMO_ResetDevice(FT_HANDLE handle);
VELMO_API int32_t VELMO_CALL VELMO_Read(FT_HANDLE handle, void *buffer, uint32_t bytesToRead, uint32_t *bytesRead);
VELMO_API int32_t VELMO_CALL VELMO_Write(FT_HANDLE handle, void *buffer, uint32_t bytesToWrite, uint32_t *bytesWritten);
VELMO_API int32_t VELMO_CALL VELMO_ReadProEEP(FT_HANDLE handle, FT_PROGRAM_DATA *data);
VELMO_API int32_t VELMO_CALL VELMO_WriteProEEP(FT_HANDLE handle, FT_PROGRAM_DATA *data);

/* Registers, FIFOs, ROM. */
VELMO_API int32_t VELMO_CALL VELMO_SetFIFOByteData(FT_HANDLE handle, int busAddress, int value);
VELMO_API uint16_t VELMO_CALL VELMO_GetWordData(FT_HANDLE handle, int channel, int32_t *result);
VELMO_API int32_t VELMO_CALL VELMO_SetWordData(FT_HANDLE handle, int word, int channel);
VELMO_API int32_t VELMO_CALL VELMO_Reset(FT_HANDLE handle);
VELMO_API int32_t VELMO_CALL VELMO_StartIFIFO(FT_HANDLE handle);
VELMO_API uint16_t VELMO_CALL VELMO_GetRom(FT_HANDLE handle, int romAddress, int32_t *result);
VELMO_API int32_t VELMO_CALL VELMO_SetRom(FT_HANDLE handle, int romAddress, int word);
VELMO_API uint8_t VELMO_CALL VELMO_Reverse(int value);
VELMO_API uint8_t VELMO_CALL VELMO_SethWnd(void *window);

/* Numeric parameter access. */
VELMO_API int32_t VELMO_CALL VELMO_SetParam(FT_HANDLE handle, int axis, int address, void *value, uint32_t access, int channel);
VELMO_API int32_t VELMO_CALL VELMO_GetParam(FT_HANDLE handle, int axis, int address, void *value, uint32_t access, int channel);
VELMO_API int32_t VELMO_CALL VELMO_SetParamUser(FT_HANDLE handle, int axis, int index, void *value, uint32_t access, int channel);
VELMO_API int32_t VELMO_CALL VELMO_GetParamUser(FT_HANDLE handle, int axis, int index, void *value, uint32_t access, int channel);

/* Waits. */
VELMO_API int32_t VELMO_CALL VELMO_WaitForWSISSAME(FT_HANDLE handle, int channel);
VELMO_API int32_t VELMO_CALL VELMO_WaitForRBFIFONotEmpty(FT_HANDLE handle, int channel);
VELMO_API int32_t VELMO_CALL VELMO_WaitForRBFIFOEmpty(FT_HANDLE handle, int channel);
VELMO_API int32_t VELMO_CALL VELMO_WaitForCDFIFONotHalfFull(FT_HANDLE handle, int channel);
VELMO_API int32_t VELMO_CALL VELMO_WaitForRBFIFOHalfFull(FT_HANDLE handle, int channel);

/* Serial flash. */
VELMO_API int32_t VELMO_CALL VELMO_SetEEPROMBlock(FT_HANDLE handle, uint32_t address, uint32_t endAddress, const uint8_t *data);
VELMO_API int32_t VELMO_CALL VELMO_EraseChip(FT_HANDLE handle);
VELMO_API int32_t VELMO_CALL VELMO_EEPWaitForWrite(FT_HANDLE handle);
VELMO_API uint8_t VELMO_CALL VELMO_ReadID25(FT_HANDLE handle, int32_t *result);

/* Text commands and event programs. */
VELMO_API int32_t VELMO_CALL VELMO_WRParamStr(FT_HANDLE handle, const char *line, int channel);
VELMO_API int32_t VELMO_CALL VELMO_RDParamStr(FT_HANDLE handle, const char *line, void *value, int channel);
VELMO_API int32_t VELMO_CALL VELMO_WTParamStr(FT_HANDLE handle, const char *line);
VELMO_API int32_t VELMO_CALL VELMO_LDParamStr(FT_HANDLE handle, const char *line, int channel);
VELMO_API int32_t VELMO_CALL VELMO_SetEventStr(FT_HANDLE handle, const char *program, int channel);

/* Parameter dictionary. */
VELMO_API int32_t VELMO_CALL VELMO_GetParamOption(const char *name, int16_t *address, int32_t *type, uint8_t *readOnly, uint8_t *gev);
VELMO_API uint8_t VELMO_CALL VELMO_IsParamReadOnly(const char *name);
VELMO_API uint8_t VELMO_CALL VELMO_IsParamGev(const char *name);
VELMO_API uint8_t VELMO_CALL VELMO_IsVelmoParam(const char *name);
VELMO_API int32_t VELMO_CALL VELMO_GetParamType(const char *name);
VELMO_API int32_t VELMO_CALL VELMO_GetParamAddr(const char *name);

#ifdef __cplusplus
}
#endif

#endif
