// Parameter frames: header, data words and checksum, each word one
// CMD_WRITE_WORD to a channel address. Every builder starts the buffer
// afresh (length 0).
#pragma once

#include "velmo/protocol/frames.h"
#include "velmo_d2xx.h"
#include "velmodll.h"

#include <cstdint>

namespace velmo {

// The frame each access kind names, from the frame-kind table: the read
// side (a read request, answered with replyWords data words) and the write
// side (replyWords 0).
struct AccessFrame {
    uint32_t access;
    uint16_t headerBase;
    uint8_t replyWords;
};
#define VELMO_ACCESS_FRAME(name, base, data, reply, access) {ACCESS_##access, base, reply},
inline constexpr AccessFrame kAccessFrames[] = {VELMO_FRAME_KINDS(VELMO_ACCESS_FRAME)};
#undef VELMO_ACCESS_FRAME

// The read request of ACCESS_16, ACCESS_32 or ACCESS_64; nullptr for any
// other kind.
constexpr const AccessFrame *ReadFrameOf(uint32_t access) {
    for (const AccessFrame &frame : kAccessFrames)
        if (frame.replyWords != 0 && frame.access == access) return &frame;
    return nullptr;
}

// True when axis, address (and block word count, if given) fit their fields
// and the command buffer, and a block ends at address 1023 at the latest;
// every path refuses other requests with 7.
bool FrameFits(int axis, int address, int blockWords = 1);

// Access kinds: the four single kinds by exact value, any other value with
// bit 28 set a block of its low 28 bits' worth of words.
bool IsBlockAccess(uint32_t access);
uint32_t BlockWordCount(uint32_t access);
// True for ACCESS_16, ACCESS_32 and ACCESS_64, the kinds a read can take.
bool IsReadAccess(uint32_t access);
// FrameFits for the frame a write of this access kind builds.
bool WriteFits(int axis, int address, uint32_t access);

// The header of the read request of a read access kind; the reply checksum
// starts from it.
uint16_t ReadRequestHeader(uint32_t access, int axis, int address);

void BuildWrite16Frame(uint16_t channelAddress, int axis, int address, uint16_t value, uint8_t *buffer,
                       uint32_t &length);
void BuildWrite32Frame(uint16_t channelAddress, int axis, int address, uint32_t value, uint8_t *buffer,
                       uint32_t &length);
void BuildWrite64Frame(uint16_t channelAddress, int axis, int address, const int32_t *halves, uint8_t *buffer,
                       uint32_t &length);
void BuildBlockFrame(uint16_t channelAddress, int axis, int address, const uint16_t *words, int count, uint8_t *buffer,
                     uint32_t &length);
void BuildTriggerFrame(uint16_t channelAddress, int axis, int address, uint8_t *buffer, uint32_t &length);

// Builds the write-side frame that `access` names into the command buffer;
// stores 0, or 7 (and returns 0) for an access kind that names no frame.
uint32_t BuildWriteFrame(int axis, int address, const void *value, uint32_t access, int32_t *result, int channel);
int32_t SendReadRequest(FT_HANDLE handle, int axis, int address, uint32_t access, int channel);

}  // namespace velmo
