// Serial flash programming, byte by byte through the chip-select and data
// registers, and a page program in one write.
#include "link/flash_steps.h"

#include "link/command_buffer.h"
#include "link/device_lock.h"
#include "link/device_notes.h"
#include "velmodll.h"

namespace velmo {

namespace {

constexpr int kDummy = 0;
// Failed status reads that the wait passes over before it gives up on one.
constexpr uint32_t kForgivenStatusFailures = 2;

// Data byte i of a page is sent (and read) when address + i, in unsigned
// 32-bit arithmetic, lies below the end address.
bool SendsData(uint32_t address, uint32_t endAddress) { return address < endAddress; }

bool PageSendsData(uint32_t address, uint32_t endAddress) {
    for (uint32_t i = 0; i < kFlashPageBytes; ++i)
        if (SendsData(address + i, endAddress)) return true;
    return false;
}

// A chip busy with a program or erase obeys nothing but Read Status, so an
// instruction sent while it may be busy is lost. Whichever thread sent the
// program, the instruction waits until a status poll has seen the chip
// idle; a caller that waited already finds nothing to wait for.
int32_t WaitUntilIdle(FT_HANDLE handle) {
    const DeviceNotes *notes = FindNotes(handle);
    return notes != nullptr && notes->flashBusy ? VELMO_EEPWaitForWrite(handle) : RC_OK;
}

// The whole instruction went out (a send that was cut returns 4), so the
// chip may now be busy with it.
void NoteBusyAfter(FT_HANDLE handle, int32_t sent) {
    if (handle != nullptr && sent != RC_TRANSFER_FAILED) TakeNotes(handle).flashBusy = true;
}

}  // namespace

int32_t FlashSelect(FT_HANDLE handle) { return WriteBusByte(handle, BUS_FLASH_SELECT, kFlashSelectByte); }
int32_t FlashDeselect(FT_HANDLE handle) { return WriteBusByte(handle, BUS_FLASH_SELECT, kFlashReleaseByte); }
int32_t FlashSendByte(FT_HANDLE handle, int value) { return WriteBusByte(handle, BUS_FLASH_DATA, value); }

// Shifts a dummy byte out, then reads the byte shifted in.
uint8_t FlashReceiveByte(FT_HANDLE handle, int32_t *result) {
    *result = FlashSendByte(handle, kDummy);
    if (*result != RC_OK) return 0xFF;
    return ReadBusByte(handle, BUS_FLASH_DATA, result);
}

int32_t FlashSendAddress(FT_HANDLE handle, uint32_t address) {
    for (int shift = 16; shift >= 0; shift -= 8) {
        const int32_t result = FlashSendByte(handle, static_cast<int>(address >> shift));
        if (result != RC_OK) return result;
    }
    return RC_OK;
}

uint8_t ReadFlashStatus(FT_HANDLE handle, int32_t *result) {
    if ((*result = FlashSelect(handle)) != RC_OK || (*result = FlashSendByte(handle, FLASH_READ_STATUS)) != RC_OK)
        return 0xFF;
    const uint8_t status = FlashReceiveByte(handle, result);
    if (*result != RC_OK || (*result = FlashDeselect(handle)) != RC_OK) return 0xFF;
    return status;
}

int32_t FlashWriteEnable(FT_HANDLE handle) {
    int32_t result = FlashSelect(handle);
    if (result == RC_OK) result = FlashSendByte(handle, FLASH_WRITE_ENABLE);
    if (result == RC_OK) result = FlashDeselect(handle);
    return result;
}

void BuildPageProgram(uint32_t address, uint32_t endAddress, const uint8_t *data, uint8_t *buffer, uint32_t &length) {
    length = 0;
    PutWriteByte(BUS_FLASH_SELECT, kFlashSelectByte, buffer, length);
    PutWriteByte(BUS_FLASH_DATA, FLASH_WRITE_ENABLE, buffer, length);
    PutWriteByte(BUS_FLASH_SELECT, kFlashReleaseByte, buffer, length);
    PutWriteByte(BUS_FLASH_SELECT, kFlashSelectByte, buffer, length);
    PutWriteByte(BUS_FLASH_DATA, FLASH_PAGE_PROGRAM, buffer, length);
    for (int shift = 16; shift >= 0; shift -= 8) PutStreamByte(static_cast<int>(address >> shift), buffer, length);
    for (uint32_t i = 0; i < kFlashPageBytes; ++i)
        if (SendsData(address + i, endAddress)) PutStreamByte(data[i], buffer, length);
    PutWriteByte(BUS_FLASH_SELECT, kFlashReleaseByte, buffer, length);
}

}  // namespace velmo

using namespace velmo;

uint8_t VELMO_CALL VELMO_ReadID25(FT_HANDLE handle, int32_t *result) {
    const DeviceLock lock(handle);
    int32_t code = WaitUntilIdle(handle);
    if (code == RC_OK) code = FlashSelect(handle);
    if (code == RC_OK) code = FlashSendByte(handle, FLASH_READ_SIGNATURE);
    if (code == RC_OK) code = FlashSendAddress(handle, 0);  // three dummy bytes
    uint8_t signature = 0xFF;
    if (code == RC_OK) signature = FlashReceiveByte(handle, &code);
    if (code == RC_OK) code = FlashDeselect(handle);
    if (result != nullptr) *result = code;
    return code == RC_OK ? signature : 0xFF;
}

int32_t VELMO_CALL VELMO_EraseChip(FT_HANDLE handle) {
    const DeviceLock lock(handle);
    int32_t result = WaitUntilIdle(handle);
    if (result == RC_OK) result = FlashWriteEnable(handle);
    if (result == RC_OK) result = FlashSelect(handle);
    if (result == RC_OK) result = FlashSendByte(handle, FLASH_CHIP_ERASE);
    if (result != RC_OK) return result;
    // The erase starts at the release.
    result = FlashDeselect(handle);
    NoteBusyAfter(handle, result);
    return result == RC_OK ? VELMO_EEPWaitForWrite(handle) : result;
}

int32_t VELMO_CALL VELMO_SetEEPROMBlock(FT_HANDLE handle, uint32_t address, uint32_t endAddress, const uint8_t *data) {
    const DeviceLock lock(handle);
    // The data bytes below the end address are read; without data there must
    // be none.
    if (data == nullptr && PageSendsData(address, endAddress)) return RC_BAD_ARGUMENT;
    const int32_t idle = WaitUntilIdle(handle);
    if (idle != RC_OK) return idle;
    uint32_t length = 0;
    BuildPageProgram(address, endAddress, data, CommandBuffer(), length);
    const int32_t sent = SendCommands(handle, CommandBuffer(), length);
    NoteBusyAfter(handle, sent);
    return sent;
}

// Polls the status register until the write-in-progress bit clears. The
// first two failed reads are passed over (a failed read reads as busy); a
// later failure ends the wait with its code, and kFlashWaitPolls busy polls
// end it with 12.
int32_t VELMO_CALL VELMO_EEPWaitForWrite(FT_HANDLE handle) {
    const DeviceLock lock(handle);
    for (uint32_t poll = 1; poll <= kFlashWaitPolls; ++poll) {
        int32_t result = RC_OK;
        const uint8_t status = ReadFlashStatus(handle, &result);
        if (result != RC_OK && poll > kForgivenStatusFailures) return result;
        if ((status & kFlashWriteInProgress) == 0) {
            if (DeviceNotes *notes = FindNotes(handle)) notes->flashBusy = false;
            return result;
        }
    }
    return RC_NOT_ACKNOWLEDGED;
}
