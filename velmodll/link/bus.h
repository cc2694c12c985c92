// Bus commands, bus addresses and the command buffer in which every
// operation assembles its commands before one USB write.
#pragma once

#include "velmo_d2xx.h"

#include <cstdint>

namespace velmo {

enum BusCommandCode : uint8_t {
    CMD_WRITE_BYTE = 100,
    CMD_WRITE_WORD = 101,
    CMD_READ_BYTE = 68,
    CMD_READ_WORD = 69,
    CMD_READ_DWORD = 70,
    CMD_STREAM_BYTE = 96,
};

enum BusAddress : uint16_t {
    BUS_FLASH_SELECT = 125,
    BUS_FLASH_DATA = 126,
    BUS_RESET = 127,
    BUS_CHANNEL0 = 128,
    BUS_CHANNEL1 = 132,
    BUS_FIFO_STATUS = 136,
    BUS_FRAME_STATUS = 140,
};

constexpr uint32_t kCommandBufferBytes = 1024;

// The calling thread's command buffer.
uint8_t *CommandBuffer();

// Channel address of a channel flag: its lowest byte 0 selects channel 0.
inline uint16_t ChannelAddress(int channel) { return (channel & 0xFF) ? BUS_CHANNEL1 : BUS_CHANNEL0; }

void PutByte(int value, uint8_t *buffer, uint32_t &length);
void PutWriteByte(uint16_t address, int value, uint8_t *buffer, uint32_t &length);
void PutWriteWord(uint16_t address, int value, uint8_t *buffer, uint32_t &length);
void PutReadByte(uint16_t address, uint8_t *buffer, uint32_t &length);
void PutReadWord(uint16_t address, uint8_t *buffer, uint32_t &length);
void PutReadDword(uint16_t address, uint8_t *buffer, uint32_t &length);
void PutStreamByte(int value, uint8_t *buffer, uint32_t &length);

// Sends the first `length` bytes of the buffer in one USB write.
int32_t SendCommands(FT_HANDLE handle, uint8_t *buffer, uint32_t length);
// SendCommands for a buffer that ends with a read command: first purges a
// stale reply off the receive side, and marks the reply stale when the
// driver reports the send failed although it took every byte.
int32_t SendRequest(FT_HANDLE handle, uint8_t *buffer, uint32_t length);
uint8_t ReceiveByte(FT_HANDLE handle, int32_t *result);
uint16_t ReceiveWord(FT_HANDLE handle, int32_t *result);
uint32_t ReceiveDword(FT_HANDLE handle, int32_t *result);

int32_t WriteBusByte(FT_HANDLE handle, uint16_t address, int value);
int32_t WriteBusWord(FT_HANDLE handle, uint16_t address, int value);
uint8_t ReadBusByte(FT_HANDLE handle, uint16_t address, int32_t *result);
uint16_t ReadBusWord(FT_HANDLE handle, uint16_t address, int32_t *result);
uint16_t ReadChannelWord(FT_HANDLE handle, int channel, int32_t *result);
uint32_t ReadChannelDword(FT_HANDLE handle, int channel, int32_t *result);

}  // namespace velmo
