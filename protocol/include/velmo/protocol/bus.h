// The controller's register bus as the USB byte stream carries it: the bus
// commands, the bus addresses and the values its registers take. A bus
// address and a data word travel low byte first.
#pragma once

#include <cstddef>
#include <cstdint>

namespace velmo {

enum BusCommandCode : uint8_t {
    CMD_WRITE_BYTE = 100,
    CMD_WRITE_WORD = 101,
    CMD_READ_BYTE = 68,
    CMD_READ_WORD = 69,
    CMD_READ_DWORD = 70,
    CMD_STREAM_BYTE = 96,  // a byte for the flash data register; no address
};

// What follows each opcode on the wire, and what the controller answers.
struct BusCommandShape {
    uint8_t opcode;
    uint8_t addressBytes;  // 2, or 0 for CMD_STREAM_BYTE
    uint8_t valueBytes;    // the byte or word written
    uint8_t replyBytes;    // reply of a read, least significant byte first
    constexpr size_t Bytes() const { return size_t{1} + addressBytes + valueBytes; }
};

inline constexpr BusCommandShape kBusCommands[] = {
    {CMD_WRITE_BYTE, 2, 1, 0}, {CMD_WRITE_WORD, 2, 2, 0}, {CMD_READ_BYTE, 2, 0, 1},
    {CMD_READ_WORD, 2, 0, 2},  {CMD_READ_DWORD, 2, 0, 4}, {CMD_STREAM_BYTE, 0, 1, 0},
};

// The shape of the command that `opcode` starts; nullptr for a byte that
// starts none.
constexpr const BusCommandShape *FindBusCommand(uint8_t opcode) {
    for (const BusCommandShape &shape : kBusCommands)
        if (shape.opcode == opcode) return &shape;
    return nullptr;
}

enum BusAddress : uint16_t {
    BUS_FLASH_SELECT = 125,  // serial-flash chip select
    BUS_FLASH_DATA = 126,    // serial-flash data: a byte written is shifted out
    BUS_RESET = 127,         // reset register
    BUS_CHANNEL0 = 128,      // command channel 0: CD FIFO in, RB FIFO out
    BUS_CHANNEL1 = 132,      // command channel 1, the same
    BUS_FIFO_STATUS = 136,   // read: FIFO status; write: ROM select, IFIFO start
    BUS_FRAME_STATUS = 140,  // read: WS status or the selected ROM word; write: ROM word
};

// Values written to the registers.
constexpr uint8_t kFlashSelectByte = 0;   // to BUS_FLASH_SELECT: select the chip
constexpr uint8_t kFlashReleaseByte = 1;  // to BUS_FLASH_SELECT: release it
constexpr uint8_t kResetValue = 0x5A;     // to BUS_RESET: reset the controller
constexpr uint16_t kRomSelect = 0x8000;   // to BUS_FIFO_STATUS, plus the ROM word address
constexpr uint16_t kRomAddressMask = 0x7FFF;
constexpr uint16_t kStartIFifo = 0;  // to BUS_FIFO_STATUS

}  // namespace velmo
