/*
 * velmodll.h - host interface of the motion controller library.
 *
 * The controller sits behind a USB-to-FIFO bridge reached through the D2XX
 * functions (velmo_d2xx.h). Every device function takes the handle that
 * VELMO_Open or VELMO_OpenEx returned and returns a result code (RC_*,
 * RC_OK is success; velmodll_rc.h names them for printing). The library's own code never throws, allocates or logs, and
 * waits on no lock but the one of the device it is called for (below). The
 * driver layer below it has its own ways: the bundled d2xx library takes
 * its device table's lock to list, open and close and a lock of the open
 * device around each of its transfers, and its virtual controllers allocate
 * as they record every transfer; a driver library in its place brings its
 * own.
 *
 * Threads: any thread may call any function at any time.
 *  - Each thread assembles its bus commands in a 1024-byte buffer of its
 *    own and sends each sequence in one USB write. The buffer is
 *    thread-local storage: where the library is loaded at run time, or on
 *    Windows, the C runtime may allocate it at a thread's first call.
 *  - Calls on one device are serialised: a call that takes a handle holds
 *    that device's lock from start to end, so two threads never interleave
 *    the writes and reads of their operations, and a second call waits for
 *    the first to return (an event program's load and a flash wait, up to
 *    minutes for a chip erase, included). A timer polling positions beside
 *    a worker sending moves needs no lock of its own.
 *  - Calls on different devices run in parallel. The library keeps no table
 *    of devices: a device's lock is one of 64, chosen by the handle's value,
 *    so two open devices may now and then share one and take turns.
 *  - VELMO_Close waits for a call in progress on its device; calls made
 *    with the handle after it fail. The bundled d2xx library answers them
 *    FT_INVALID_HANDLE and moves no byte: the device operations return
 *    RC_DEVICE_ERROR, the functions that send bus commands
 *    RC_TRANSFER_FAILED (a write taken short).
 *  - The notification target (VELMO_SethWnd) is process-wide; each transfer
 *    uses the target set when it completes.
 *
 * Waits poll the controller without pausing and are bounded by counts of
 * status reads, never by time. How long one USB read waits for a missing
 * answer is the driver's time-out (VELMO_SetTimeouts).
 *
 * Usable from C and C++. On Windows every export uses __stdcall and sits at
 * a fixed ordinal (velmodll.def); host programs may bind by ordinal or name.
 */
#ifndef VELMODLL_H
#define VELMODLL_H

#include <stdint.h>

#include "velmo_d2xx.h"

#if defined(_WIN32)
#define VELMO_CALL __stdcall
/* The DLL's exports and ordinals come from velmodll.def alone: a dllexport
   would add the decorated 32-bit names (VELMO_Close@4) beside them. */
#if defined(VELMODLL_BUILD)
#define VELMO_API
#else
#define VELMO_API __declspec(dllimport)
#endif
#else
#define VELMO_CALL
#define VELMO_API __attribute__((visibility("default")))
#endif

#ifdef __cplusplus
extern "C" {
#endif

/*
 * Result codes. Keep in step with VELMO_RESULT_CODES in velmodll_rc.h,
 * the table of their names and meanings for programs to print.
 */
enum {
    RC_OK = 0,                 /* success */
    RC_WRITE_FAILED = 1,       /* the driver refused data (write or bridge EEPROM program) */
    RC_EEPROM_READ_FAILED = 2, /* the bridge EEPROM could not be read */
    RC_NO_REPLY = 3,           /* no reply within 300 status reads, or a reply that did not check */
    RC_TRANSFER_FAILED = 4,    /* a short or failed transfer; a bounded wait that ran out */
    RC_NOT_OPENED = 5,         /* the driver could not open or close the device */
    RC_NOT_FOUND = 6,          /* no such device */
    RC_BAD_ARGUMENT = 7,       /* refused: nothing sent (an event program: see VELMO_SetEventStr) */
    RC_DEVICE_ERROR = 8,       /* a null handle, or a driver status no other code names */
    RC_NOT_READY = 9,          /* the driver's list, read or reset is not ready */
    RC_COMMAND_FIFO_FULL = 10, /* the channel's CD FIFO stayed half full: call again */
    /* 11 is never produced. */
    RC_NOT_ACKNOWLEDGED = 12 /* the controller did not accept a frame, or the flash stayed busy */
};

/*
 * Access kinds of the numeric parameter functions: the frame a value
 * travels in, and how the value pointer is laid out.
 *   ACCESS_16       one uint16_t
 *   ACCESS_32       one int32_t / uint32_t
 *   ACCESS_64       two int32_t: element 0 bits 32-63, element 1 bits 0-31
 *                   (not a native 64-bit integer: swap the halves)
 *   ACCESS_TRIGGER  no value; the pointer is not read and may be null
 *   ACCESS_BLOCK+n  n uint16_t, written to n consecutive addresses; n from
 *                   1 to 201 (the block must fit the command buffer)
 */
#define ACCESS_16 0x01000000u      /* one 16-bit word */
#define ACCESS_32 0x02000000u      /* one 32-bit value */
#define ACCESS_64 0x04000000u      /* one 64-bit value, high half first */
#define ACCESS_TRIGGER 0x08000000u /* a trigger: no value */
#define ACCESS_BLOCK 0x10000000u   /* plus the word count */

/*
 * Channel flags. Every `channel` argument uses only its lowest byte: 0
 * selects command channel 0, any other value channel 1 (so 1, 255 and -1
 * select channel 1, 256 selects channel 0). Hosts read and write single
 * values on channel 0 and queue motion sequences on channel 1.
 *
 * Functions that return data as their value (VELMO_GetWordData,
 * VELMO_GetRom, VELMO_ReadID25) store their result code through `result`,
 * which may be null, and return all ones (0xFFFF, 0xFF) when it is not
 * RC_OK.
 *
 * Codes every function that talks to the controller can return, besides
 * those listed with it: RC_DEVICE_ERROR for a null handle (no driver call
 * is made) or a driver error; RC_TRANSFER_FAILED for a write the driver
 * took short, or a reply read that failed or came short (whatever status
 * the driver gave); RC_WRITE_FAILED or RC_DEVICE_ERROR for a write the
 * driver reported as failed although it took every byte.
 *
 * A reply that a call did not take whole - its read failed or came short,
 * or its read command went out although the send was reported failed - is
 * never taken by a later read: the next read command on the device, in
 * the same call or a later one, is preceded by a purge of the receive side
 * (FT_PURGE_RX). Calls that meet no such failure purge nothing extra.
 *
 * A parameter frame that the driver takes only in part leaves its start in
 * the controller. The call fails with RC_TRANSFER_FAILED and first makes
 * up the rest of the frame with words that fail its checksum, so the
 * controller drops it; if the driver takes that short too, the words still
 * missing go out before anything else the library sends on the device,
 * and while they cannot, every call that would send fails with
 * RC_TRANSFER_FAILED and sends nothing of its own.
 * The next frame thus always starts on a frame boundary.
 */

/* ------------------------------------------------------------------------
 * Device operations. Each takes the arguments of the D2XX function of the
 * same name, with its types (DWORD and ULONG are 32-bit unsigned), passes
 * them on unchanged - a null handle too - calls it once and maps its
 * status. Any status a wrapper does not list gives RC_DEVICE_ERROR
 * (RC_BAD_ARGUMENT for VELMO_ListDevices).
 * --------------------------------------------------------------------- */

/* Opens device number `deviceNumber` (FT_Open).
 * handle: out, the device handle; not null.
 * Returns RC_OK; RC_NOT_FOUND when the driver answers FT_DEVICE_NOT_FOUND;
 * RC_NOT_OPENED for FT_DEVICE_NOT_OPENED (for example already open);
 * RC_DEVICE_ERROR otherwise. */
VELMO_API int32_t VELMO_CALL VELMO_Open(int deviceNumber, FT_HANDLE *handle);

/* Opens a device by serial number, description or location (FT_OpenEx).
 * arg1: in, what `flags` says: a zero-terminated serial number
 *       (FT_OPEN_BY_SERIAL_NUMBER) or description (FT_OPEN_BY_DESCRIPTION),
 *       or the location itself cast to a pointer (FT_OPEN_BY_LOCATION).
 * handle: out, the device handle; not null.
 * Returns RC_OK, RC_NOT_FOUND, RC_NOT_OPENED or RC_DEVICE_ERROR as
 * VELMO_Open. */
VELMO_API int32_t VELMO_CALL VELMO_OpenEx(void *arg1, DWORD flags, FT_HANDLE *handle);

/* Counts or describes the devices (FT_ListDevices).
 * With FT_LIST_NUMBER_ONLY: arg1 out, a DWORD that gets the count; arg2
 * unused. With FT_LIST_BY_INDEX | FT_OPEN_BY_DESCRIPTION (or
 * _SERIAL_NUMBER): arg1 in, the index cast to a pointer; arg2 out, a buffer
 * of FT_STRING_MAX bytes for the string.
 * Returns RC_OK; RC_NOT_READY while the driver's list is not ready
 * (FT_DEVICE_LIST_NOT_READY); RC_BAD_ARGUMENT for any other failure, such
 * as FT_INVALID_ARGS. */
VELMO_API int32_t VELMO_CALL VELMO_ListDevices(void *arg1, void *arg2, DWORD flags);

/* Closes the handle (FT_Close); it must not be used afterwards.
 * Returns RC_OK; RC_NOT_OPENED for FT_DEVICE_NOT_OPENED; RC_DEVICE_ERROR
 * otherwise (FT_INVALID_HANDLE for a handle that is closed or null). */
VELMO_API int32_t VELMO_CALL VELMO_Close(FT_HANDLE handle);

/* Empties the driver's queues (FT_Purge).
 * mask: FT_PURGE_RX, FT_PURGE_TX or both.
 * Returns RC_OK, or RC_DEVICE_ERROR for any failure. */
VELMO_API int32_t VELMO_CALL VELMO_Purge(FT_HANDLE handle, ULONG mask);

/* Sets the driver's read and write time-outs in milliseconds
 * (FT_SetTimeouts). The library sets none of its own, so a handle keeps
 * what its driver opened it with until the host sets them:
 *  - a real bridge through the bundled d2xx library (libftdi1): 300 ms
 *    read, 1000 ms write;
 *  - a real bridge through the vendor's driver DLL (Windows): that
 *    driver's own defaults;
 *  - a controller of `velmo sim` or an in-process virtual controller:
 *    300 ms read, which only a test's manual clock counts: in real time
 *    a read returns at once with what has arrived, and a write is taken
 *    whole at once; the simulator's socket gives up on a reply after 2 s.
 * Set them after every open: each read that misses its reply costs the
 * read time-out. The console sets 1000/1000 ms.
 * Returns RC_OK, or RC_DEVICE_ERROR for any failure. */
VELMO_API int32_t VELMO_CALL VELMO_SetTimeouts(FT_HANDLE handle, ULONG readTimeout, ULONG writeTimeout);

/* Resets the USB bridge (FT_ResetDevice); the controller is untouched.
 * Returns RC_OK; RC_NOT_READY for FT_OTHER_ERROR; RC_DEVICE_ERROR
 * otherwise. */
VELMO_API int32_t VELMO_CALL VELMO_ResetDevice(FT_HANDLE handle);

/* Reads raw bytes from the device (FT_Read).
 * buffer: out, at least bytesToRead bytes. bytesRead: out, the count read.
 * Returns RC_OK (check *bytesRead: a time-out gives fewer bytes);
 * RC_NOT_READY for FT_DEVICE_NOT_OPENED; RC_DEVICE_ERROR otherwise. */
VELMO_API int32_t VELMO_CALL VELMO_Read(FT_HANDLE handle, void *buffer, DWORD bytesToRead, DWORD *bytesRead);

/* Writes raw bytes to the device (FT_Write).
 * buffer: in, bytesToWrite bytes. bytesWritten: out, the count written.
 * Returns RC_OK; RC_WRITE_FAILED for FT_DEVICE_NOT_OPENED_FOR_WRITE or
 * FT_FAILED_TO_WRITE_DEVICE; RC_DEVICE_ERROR otherwise. */
VELMO_API int32_t VELMO_CALL VELMO_Write(FT_HANDLE handle, void *buffer, DWORD bytesToWrite, DWORD *bytesWritten);

/* Reads the bridge's EEPROM record (FT_EE_Read).
 * data: out, the record. Returns RC_OK; RC_EEPROM_READ_FAILED for
 * FT_EEPROM_READ_FAILED; RC_DEVICE_ERROR otherwise. */
VELMO_API int32_t VELMO_CALL VELMO_ReadProEEP(FT_HANDLE handle, FT_PROGRAM_DATA *data);

/* Programs the bridge's EEPROM record (FT_EE_Program).
 * data: in, the record. Returns RC_OK; RC_WRITE_FAILED for
 * FT_EEPROM_WRITE_FAILED; RC_DEVICE_ERROR otherwise. */
VELMO_API int32_t VELMO_CALL VELMO_WriteProEEP(FT_HANDLE handle, FT_PROGRAM_DATA *data);

/* ------------------------------------------------------------------------
 * Registers, FIFOs and ROM: short fixed sequences of bus commands, each in
 * one USB write. Addresses and words are not checked; only their low 8 or
 * 16 bits are sent. Results: RC_OK, or the transfer codes above.
 * --------------------------------------------------------------------- */

/* Writes one byte to any bus address. */
VELMO_API int32_t VELMO_CALL VELMO_SetFIFOByteData(FT_HANDLE handle, int busAddress, int value);

/* Reads one raw word out of the channel's RB FIFO.
 * result: out, may be null. Returns the word, or 0xFFFF on failure. */
VELMO_API uint16_t VELMO_CALL VELMO_GetWordData(FT_HANDLE handle, int channel, int32_t *result);

/* Puts one raw word (no header, no checksum) into the channel's CD FIFO. */
VELMO_API int32_t VELMO_CALL VELMO_SetWordData(FT_HANDLE handle, int word, int channel);

/* Resets the controller (byte 0x5A to the reset register): FIFOs emptied,
 * parameters back to their defaults. */
VELMO_API int32_t VELMO_CALL VELMO_Reset(FT_HANDLE handle);

/* Starts the controller's IFIFO. */
VELMO_API int32_t VELMO_CALL VELMO_StartIFIFO(FT_HANDLE handle);

/* Reads ROM word `romAddress` (its low 15 bits are used).
 * result: out, may be null. Returns the word, or 0xFFFF on failure; when
 * the select and read commands cannot be sent, no read is made. */
VELMO_API uint16_t VELMO_CALL VELMO_GetRom(FT_HANDLE handle, int romAddress, int32_t *result);

/* Writes ROM word `romAddress` (low 15 bits) in two sends: the select, then
 * the word. A failed select returns its code and the word is not sent. */
VELMO_API int32_t VELMO_CALL VELMO_SetRom(FT_HANDLE handle, int romAddress, int word);

/* Returns the low 8 bits of `value` in reverse bit order (1 -> 128). No
 * result code. */
VELMO_API uint8_t VELMO_CALL VELMO_Reverse(int value);

/* ------------------------------------------------------------------------
 * Transfer notification.
 * --------------------------------------------------------------------- */

#define VELMO_NOTIFY_MESSAGE 1034 /* WM_USER + 10 */
#define VELMO_NOTIFY_SENT 256     /* bytes sent to the device */
#define VELMO_NOTIFY_RECEIVED 512 /* bytes received from the device */

/* The record written per transfer where there are no window messages: 12
 * bytes in the host's byte order. */
typedef struct VELMO_NOTIFY_RECORD {
    uint32_t message;   /* VELMO_NOTIFY_MESSAGE */
    uint32_t count;     /* bytes moved by the transfer */
    uint32_t direction; /* VELMO_NOTIFY_SENT or VELMO_NOTIFY_RECEIVED */
} VELMO_NOTIFY_RECORD;

/* Turns a pipe's write-end descriptor into a VELMO_SethWnd target. */
#define VELMO_NOTIFY_FD(fd) ((void *)(intptr_t)(fd))

/* Sets the process-wide notification target; null switches notifications
 * off (the state at load). The target is not tested and is kept until the
 * next call. After every completed transfer of any function (a send that
 * took every byte, a reply read that came whole) the library notifies it,
 * without ever waiting on the receiver:
 *  - Windows: `window` is a window handle (HWND); the library posts message
 *    VELMO_NOTIFY_MESSAGE with wParam = byte count and lParam =
 *    VELMO_NOTIFY_SENT or VELMO_NOTIFY_RECEIVED.
 *  - Elsewhere: `window` carries the file descriptor of the write end of a
 *    pipe (VELMO_NOTIFY_FD(fd); descriptor 0 cannot be used). This call puts
 *    the descriptor into non-blocking mode; the library then writes one
 *    VELMO_NOTIFY_RECORD per transfer and drops the record when the pipe is
 *    full. A closed read end raises no SIGPIPE in the host.
 * Returns 1 (true) always. */
VELMO_API uint8_t VELMO_CALL VELMO_SethWnd(void *window);

/* ------------------------------------------------------------------------
 * Numeric parameter access. A parameter is axis (0 to 7) and address (0 to
 * 1023); `value` is laid out by the access kind (see ACCESS_*) and is
 * written only on success. Each call first purges both driver queues, so
 * a reply of an earlier call is never taken for this one's.
 * --------------------------------------------------------------------- */

/* Writes a parameter: waits until the channel's CD FIFO is not half full,
 * sends the frame and waits for the controller to accept it. The same frame
 * is sent again, up to 4 times in all, only after a wait in which the
 * controller showed it did not take it; a wait whose status read failed is
 * followed by a fresh one (up to 3 more), never by the frame again.
 * value: in; may be null only for ACCESS_TRIGGER.
 * Returns RC_OK when a frame was accepted;
 *  RC_BAD_ARGUMENT at once, with nothing sent, for an axis outside 0-7, an address outside
 *    0-1023, a block of 0 or more than 201 words or one that runs past
 *    address 1023 (address + n - 1 > 1023), or a null value of a kind that
 *    has one;
 *  RC_BAD_ARGUMENT after the purge and the CD FIFO wait for an access kind that names no
 *    frame;
 *  RC_COMMAND_FIFO_FULL when the CD FIFO stayed half full for 30 status
 *    reads (nothing sent;
 *    a host that queues commands on channel 1 calls again);
 *  RC_NOT_ACKNOWLEDGED when the 4th frame was not accepted within 29
 *    status reads;
 *  RC_TRANSFER_FAILED when a frame could not be sent whole, or the status
 *    still could not be read after the fresh waits (the frame may have
 *    been taken);
 *  RC_DEVICE_ERROR for a null handle (no driver call). */
VELMO_API int32_t VELMO_CALL VELMO_SetParam(FT_HANDLE handle, int axis, int address, void *value, uint32_t access,
                                            int channel);

/* Reads a parameter of kind ACCESS_16, ACCESS_32 or ACCESS_64: drains the
 * channel's RB FIFO, waits until its CD FIFO is not half full, sends the
 * read request (again, up to 3 times, while the controller does not accept
 * it), waits for the reply and checks its checksum.
 * value: out; not null.
 * Returns RC_OK with the value stored;
 *  RC_BAD_ARGUMENT at once, with nothing sent, for an axis outside 0-7, an address outside
 *    0-1023 or a null value of one of these kinds;
 *  RC_BAD_ARGUMENT after the purge and the waits for any other access kind;
 *  RC_TRANSFER_FAILED when the RB FIFO did not drain within 1024 words, or
 *    a transfer failed;
 *  RC_COMMAND_FIFO_FULL when the CD FIFO stayed half full for 30 status
 *    reads (nothing sent);
 *  RC_NOT_ACKNOWLEDGED when the 4th request was not accepted, or a reply
 *    after the 3rd resend
 *     did not check;
 *  RC_NO_REPLY when no reply came within 300 status reads, or the reply did not check
 *    (the value is left as it was; the stale words are drained by the next
 *    read);
 *  RC_DEVICE_ERROR for a null handle (no driver call). */
VELMO_API int32_t VELMO_CALL VELMO_GetParam(FT_HANDLE handle, int axis, int address, void *value, uint32_t access,
                                            int channel);

/* VELMO_SetParam on the user area: 100 words per axis at addresses 352 to
 * 451, `index` 0 addressing 352. The value must lie inside the area: index
 * >= 0 and index + width <= 100, the width being 1 (ACCESS_16,
 * ACCESS_TRIGGER), 2 (ACCESS_32), 4 (ACCESS_64) or n (a block of n words).
 * Returns RC_BAD_ARGUMENT at once, with nothing sent, for anything else;
 * otherwise what
 * VELMO_SetParam returns. */
VELMO_API int32_t VELMO_CALL VELMO_SetParamUser(FT_HANDLE handle, int axis, int index, void *value, uint32_t access,
                                                int channel);

/* VELMO_GetParam on the user area, with the read kinds only (ACCESS_16,
 * ACCESS_32, ACCESS_64) and the bounds of VELMO_SetParamUser.
 * Returns RC_BAD_ARGUMENT at once, with nothing sent, for any other kind or
 * an index out
 * of range; otherwise what VELMO_GetParam returns. */
VELMO_API int32_t VELMO_CALL VELMO_GetParamUser(FT_HANDLE handle, int axis, int index, void *value, uint32_t access,
                                                int channel);

/* ------------------------------------------------------------------------
 * Waits on the controller's status words, each bounded by a count of
 * status reads (no pause between them). Each returns at once with
 * RC_DEVICE_ERROR or RC_TRANSFER_FAILED when a status read fails with that
 * code; a status read that fails with
 * another code reads as every flag set.
 * --------------------------------------------------------------------- */

/* Waits until the channel's last frame is accepted (its WS flag clears).
 * Returns RC_OK when the flag shows clear on one of the first 29 reads;
 * RC_NOT_ACKNOWLEDGED on the 30th read, whatever it shows. */
VELMO_API int32_t VELMO_CALL VELMO_WaitForWSISSAME(FT_HANDLE handle, int channel);

/* Waits until the channel's RB FIFO holds a word.
 * Returns RC_OK, or RC_NO_REPLY after 300 reads showed it empty. */
VELMO_API int32_t VELMO_CALL VELMO_WaitForRBFIFONotEmpty(FT_HANDLE handle, int channel);

/* Drains the channel's RB FIFO, reading and discarding one word per status
 * read until the FIFO shows empty. The words are lost.
 * Returns RC_OK; RC_TRANSFER_FAILED when it was not empty after 1024
 * words. */
VELMO_API int32_t VELMO_CALL VELMO_WaitForRBFIFOEmpty(FT_HANDLE handle, int channel);

/* Waits until the channel's CD FIFO is not half full.
 * Returns RC_OK, or RC_COMMAND_FIFO_FULL after 30 reads showed it half
 * full. */
VELMO_API int32_t VELMO_CALL VELMO_WaitForCDFIFONotHalfFull(FT_HANDLE handle, int channel);

/* Waits until the channel's RB FIFO is half full.
 * Returns RC_OK, or RC_TRANSFER_FAILED after 30 reads showed it less than
 * half full. */
VELMO_API int32_t VELMO_CALL VELMO_WaitForRBFIFOHalfFull(FT_HANDLE handle, int channel);

/* ------------------------------------------------------------------------
 * Serial flash (a 25-series SPI flash on the controller). Each step is one
 * send; a sequence stops at its first failing step with that step's code,
 * leaving the chip selected if it failed between select and release.
 * --------------------------------------------------------------------- */

/* Programs one page: write enable, page program at the 24-bit `address`,
 * and data byte i for every i in 0-255 with address + i below `endAddress`
 * (unsigned 32-bit), all in one USB write of at most 542 bytes. Does not
 * wait for the chip: call VELMO_EEPWaitForWrite before the next page.
 * A busy chip ignores every instruction but Read Status. So a page
 * program, signature read or chip erase that follows a program or erase of
 * the device that no status poll has seen finished - another thread's, or
 * one the caller did not wait for - first waits as VELMO_EEPWaitForWrite
 * does, and returns that wait's code unsent if it fails. A caller that
 * waits after each page, as above, sends exactly what it asks for.
 * data: in, 256 bytes; may be null only when no byte is below endAddress.
 * Returns RC_OK, the transfer codes, or RC_BAD_ARGUMENT for null data that
 * would be read. */
VELMO_API int32_t VELMO_CALL VELMO_SetEEPROMBlock(FT_HANDLE handle, uint32_t address, uint32_t endAddress,
                                                  const uint8_t *data);

/* Erases the whole chip and waits for it (VELMO_EEPWaitForWrite).
 * Returns RC_OK, the code of the first failing step, or what the wait
 * returns. */
VELMO_API int32_t VELMO_CALL VELMO_EraseChip(FT_HANDLE handle);

/* Polls the flash status register until the chip has finished writing.
 * Each poll is five sends and one read, without pause. A failure of the 1st
 * or the 2nd poll is passed over and reads as busy.
 * Returns RC_OK when a poll shows the chip idle; the code of the 3rd or any
 * later poll that fails; RC_NOT_ACKNOWLEDGED after 2^21 (2097152) polls that all showed the
 * chip busy - about 26 minutes even at one USB exchange per 125 us, longer
 * than any 25-series chip erase. */
VELMO_API int32_t VELMO_CALL VELMO_EEPWaitForWrite(FT_HANDLE handle);

/* Reads the chip's one-byte electronic signature.
 * result: out, may be null. Returns the signature, or 0xFF on failure. */
VELMO_API uint8_t VELMO_CALL VELMO_ReadID25(FT_HANDLE handle, int32_t *result);

/* ------------------------------------------------------------------------
 * Text commands and event programs (the parameter language). `line` and
 * `program` are zero-terminated byte strings, only read; null or malformed
 * text, a name not in the dictionary, a bad number or an axis token other
 * than one digit 0-7 is refused with RC_BAD_ARGUMENT before anything is
 * sent. Once accepted, a line gives whatever the device link returns
 * (RC_DEVICE_ERROR for a null handle).
 * --------------------------------------------------------------------- */

/* "wr name value [axis]": writes a parameter with VELMO_SetParam. The verb
 * is recognised by its first two letters in any case; the value is a
 * decimal number, hexadecimal with the suffix h/H, or &name for that
 * parameter's address; the axis defaults to 0. Read-only names are refused.
 * Returns RC_BAD_ARGUMENT, or what VELMO_SetParam returns
 * (RC_COMMAND_FIFO_FULL: call again). */
VELMO_API int32_t VELMO_CALL VELMO_WRParamStr(FT_HANDLE handle, const char *line, int channel);

/* "rd name [axis]": reads a parameter with VELMO_GetParam.
 * value: out, laid out by the parameter's type: 16 bits (the upper half of
 * a 32-bit variable is left as it was), 32 bits, or two 32-bit halves high
 * first. Returns RC_BAD_ARGUMENT, or what VELMO_GetParam returns. */
VELMO_API int32_t VELMO_CALL VELMO_RDParamStr(FT_HANDLE handle, const char *line, void *value, int channel);

/* "wt name [axis]": sends a trigger for the parameter, always on command
 * channel 1. Returns RC_BAD_ARGUMENT, or what VELMO_SetParam returns. */
VELMO_API int32_t VELMO_CALL VELMO_WTParamStr(FT_HANDLE handle, const char *line);

/* "LD name count value... [axis]": loads `count` consecutive dictionary
 * parameters from `name` on in one block frame, one USB write, without
 * waits or retries. The verb is exactly "LD". Returns RC_BAD_ARGUMENT
 * (also for a
 * read-only entry in the run, more than 201 words, or a run past address
 * 1023), or the send's code. */
VELMO_API int32_t VELMO_CALL VELMO_LDParamStr(FT_HANDLE handle, const char *line, int channel);

/* "EV target instruction... ENDEV": compiles an event program of at most
 * 15 instructions and loads it with one 16-bit write frame per word,
 * bracketed by its enable word (0 first, the instruction count last). The
 * controller never runs a program that was not written whole.
 * Returns RC_OK when every word and the count went out;
 *  RC_BAD_ARGUMENT when the program is refused: by the checking pass with nothing sent,
 *    or, for an operation that its IF or @ prefix does not allow, while
 *    loading - the disable and the instructions before it have been sent,
 *    so the earlier program is disabled and the count is not written;
 *  the code of the first send that fails, with nothing sent after it and
 *    the count not written: when the disable itself failed the earlier
 *    program is left as it was (disabled if the driver took the frame
 *    whole), after that the program stays disabled (enable word 0). */
VELMO_API int32_t VELMO_CALL VELMO_SetEventStr(FT_HANDLE handle, const char *program, int channel);

/* ------------------------------------------------------------------------
 * Parameter dictionary: 164 named parameters, looked up by exact,
 * case-sensitive name; a null name is not in the dictionary. No device.
 * --------------------------------------------------------------------- */

/*
 * Type codes (VELMO_GetParamType, VELMO_GetParamOption). A parameter of 2
 * or 4 words takes its address and the 1 or 3 addresses that follow; the
 * text commands send it as ACCESS_32 or ACCESS_64, every other type as one
 * ACCESS_16 word.
 */
enum {
    VELMO_TYPE_REFERENCE = 0, /* 1 word: another parameter's address (gear, out1ptr ...) */
    VELMO_TYPE_COMMAND = 1,   /* 1 word: a command or flag word (mov, home, proffin ...) */
    VELMO_TYPE_UINT = 2,      /* 1 word, unsigned 16 bits */
    VELMO_TYPE_INT = 3,       /* 1 word, signed 16 bits */
    VELMO_TYPE_ULONG = 4,     /* 2 words, unsigned 32 bits, low word first */
    VELMO_TYPE_LONG = 5,      /* 2 words, signed 32 bits, low word first */
    VELMO_TYPE_DOUBLE = 6,    /* 4 words, 64 bits (no named parameter has it) */
    VELMO_TYPE_BLOCK = 7,     /* a run of words (no named parameter has it) */
    VELMO_TYPE_UNKNOWN = 8    /* the name is not in the dictionary */
};

/* Looks a name up. Returns 1 when found, storing its address, type code
 * (0-8) and its read-only and global flags; 0 when not, with *address = -1,
 * *type = 8, *readOnly = 0 and *gev unchanged. All pointers: out, may
 * be null. */
VELMO_API int32_t VELMO_CALL VELMO_GetParamOption(const char *name, int16_t *address, int32_t *type, uint8_t *readOnly,
                                                  uint8_t *gev);
/* 1 when the name is read-only, else 0. */
VELMO_API uint8_t VELMO_CALL VELMO_IsParamReadOnly(const char *name);
/* 1 when the name is a global (controller-wide) parameter, else 0. */
VELMO_API uint8_t VELMO_CALL VELMO_IsParamGev(const char *name);
/* 1 when the name is in the dictionary, else 0. */
VELMO_API uint8_t VELMO_CALL VELMO_IsVelmoParam(const char *name);
/* The type code, or 8 when the name is not in the dictionary. */
VELMO_API int32_t VELMO_CALL VELMO_GetParamType(const char *name);
/* The address, or -1 when the name is not in the dictionary. */
VELMO_API int32_t VELMO_CALL VELMO_GetParamAddr(const char *name);

#ifdef __cplusplus
}
#endif

#endif
