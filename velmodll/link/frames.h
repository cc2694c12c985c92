// Parameter frames: header, data words and checksum, each word one
// CMD_WRITE_WORD to a channel address. Every builder starts the buffer
// afresh (length 0).
#pragma once

#include "velmo_d2xx.h"

#include <cstdint>

namespace velmo {

constexpr int kMaxAxis = 7;
constexpr int kMaxAddress = 1023;
constexpr int kMaxBlockWords = 201;   // 5 * (201 + 3) = 1020 bytes

// True when axis, address (and block word count, if given) fit their fields
// and the command buffer; every path refuses other requests with 7.
bool FrameFits(int axis, int address, int blockWords = 1);

void BuildWrite16Frame(uint16_t channelAddress, int axis, int address, uint16_t value, uint8_t *buffer, uint32_t &length);
void BuildWrite32Frame(uint16_t channelAddress, int axis, int address, uint32_t value, uint8_t *buffer, uint32_t &length);
void BuildWrite64Frame(uint16_t channelAddress, int axis, int address, const int32_t *halves, uint8_t *buffer, uint32_t &length);
void BuildBlockFrame(uint16_t channelAddress, int axis, int address, const uint16_t *words, int count, uint8_t *buffer, uint32_t &length);
void BuildTriggerFrame(uint16_t channelAddress, int axis, int address, uint8_t *buffer, uint32_t &length);
void BuildRead16Request(uint16_t channelAddress, int axis, int address, uint8_t *buffer, uint32_t &length);
void BuildRead32Request(uint16_t channelAddress, int axis, int address, uint8_t *buffer, uint32_t &length);
void BuildRead64Request(uint16_t channelAddress, int axis, int address, uint8_t *buffer, uint32_t &length);

// Builds the write-side frame that `access` names into the command buffer;
// stores 0, or 7 (and returns 0) for an access kind that names no frame.
uint32_t BuildWriteFrame(int axis, int address, const void *value, uint32_t access, int32_t *result, int channel);
int32_t SendReadRequest(FT_HANDLE handle, int axis, int address, uint32_t access, int channel);

}  // namespace velmo
