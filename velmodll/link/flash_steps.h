// The steps the exported functions of the serial flash are made of.
#pragma once

#include "velmo/protocol/flash.h"
#include "velmo_d2xx.h"

#include <cstdint>

namespace velmo {

// Status polls VELMO_EEPWaitForWrite makes at most while the chip stays busy.
// A poll is six USB exchanges; at one exchange per 125 us microframe, the
// fastest a USB bridge turns round, 2^21 polls last about 26 minutes, longer
// than the chip erase of the largest 25-series parts (up to 1000 s).
constexpr uint32_t kFlashWaitPolls = 1u << 21;

// Each step is its own send; they stop at their first failing send.
int32_t FlashSelect(FT_HANDLE handle);
int32_t FlashDeselect(FT_HANDLE handle);
int32_t FlashSendByte(FT_HANDLE handle, int value);
uint8_t FlashReceiveByte(FT_HANDLE handle, int32_t *result);
int32_t FlashSendAddress(FT_HANDLE handle, uint32_t address);
uint8_t ReadFlashStatus(FT_HANDLE handle, int32_t *result);
int32_t FlashWriteEnable(FT_HANDLE handle);

// Assembles a whole page-program transaction (write enable, page program,
// address, the data bytes below `endAddress`, release) without sending it.
void BuildPageProgram(uint32_t address, uint32_t endAddress, const uint8_t *data, uint8_t *buffer, uint32_t &length);

}  // namespace velmo
