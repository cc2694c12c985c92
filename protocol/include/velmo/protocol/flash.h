// The serial flash behind BUS_FLASH_SELECT and BUS_FLASH_DATA: a 25-series
// chip's instructions, shifted out one byte per data-register write while
// the chip is selected.
#pragma once

#include <cstdint>

namespace velmo {

enum FlashInstruction : uint8_t {
    FLASH_WRITE_ENABLE = 0x06,
    FLASH_PAGE_PROGRAM = 0x02,  // then 3 address bytes, high first, and the data
    FLASH_READ_STATUS = 0x05,
    FLASH_READ_SIGNATURE = 0xAB,  // then 3 dummy bytes; the 4th answers
    FLASH_CHIP_ERASE = 0xC7,
};

// Bits of the status register (FLASH_READ_STATUS).
constexpr uint8_t kFlashWriteInProgress = 0x01;
constexpr uint8_t kFlashWriteEnabled = 0x02;

// A page program writes inside one page: its address wraps there.
constexpr uint32_t kFlashPageBytes = 256;

}  // namespace velmo
