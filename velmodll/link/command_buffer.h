// Bus commands, bus addresses and the command buffer in which every
// operation assembles its commands before one USB write.
#pragma once

#include "velmo/protocol/bus.h"
#include "velmo_d2xx.h"

#include <cstdint>

namespace velmo {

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
// SendCommands for a buffer that holds one frame. When the driver takes it
// in part, the controller is left holding the start of the frame: the rest
// is made up with words that fail the frame's checksum, now or, should that
// too be cut, before anything else is sent on the device.
int32_t SendFrame(FT_HANDLE handle, uint8_t *buffer, uint32_t length);
// Sends what a frame cut earlier still lacks; false when the driver did not
// take all of it (the rest stays noted). Every send does this first.
bool CompleteCutFrame(FT_HANDLE handle);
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
