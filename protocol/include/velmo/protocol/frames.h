// Parameter frames: the words a command channel takes, each sent as one
// CMD_WRITE_WORD to the channel's bus address. A frame is a header word,
// its data words and a checksum word, the 16-bit sum of all words before it.
//
// Header word: bit 15 the direction (1 carries data to write), bits 14-13
// the kind, bits 12-10 the axis, bits 9-0 the parameter address (a block:
// its word count - 1).
#pragma once

#include <cstddef>
#include <cstdint>
#include <iterator>

// The frame kinds, one row each, in the order of the header's bits 15-13:
//   X(name, header base, data words, reply words, access kind)
// data words:  the words between header and checksum; a block has its
//              address word here and adds the n words its header counts
// reply words: the data words the controller answers a read request with
//              (a checksum word follows them, the sum of the request's
//              header and the data words)
// access kind: the ACCESS_ selector of the host library that names the kind
//              (read side for read requests, write side for the others)
// clang-format off
#define VELMO_FRAME_KINDS(X)                \
    X(READ16,  0x0000, 0, 1, 16)            \
    X(READ32,  0x2000, 0, 2, 32)            \
    X(TRIGGER, 0x4000, 0, 0, TRIGGER)       \
    X(READ64,  0x6000, 0, 4, 64)            \
    X(WRITE16, 0x8000, 1, 0, 16)            \
    X(WRITE32, 0xA000, 2, 0, 32)            \
    X(BLOCK,   0xC000, 1, 0, BLOCK)         \
    X(WRITE64, 0xE000, 4, 0, 64)
// clang-format on

namespace velmo {

#define VELMO_FRAME_BASE(name, base, data, reply, access) FRAME_##name = base,
enum FrameBase : uint16_t { VELMO_FRAME_KINDS(VELMO_FRAME_BASE) };
#undef VELMO_FRAME_BASE

struct FrameShape {
    uint16_t headerBase;
    uint8_t dataWords;
    uint8_t replyWords;
};

#define VELMO_FRAME_SHAPE(name, base, data, reply, access) {base, data, reply},
inline constexpr FrameShape kFrameShapes[] = {VELMO_FRAME_KINDS(VELMO_FRAME_SHAPE)};
#undef VELMO_FRAME_SHAPE

constexpr bool RowsInHeaderOrder() {
    for (unsigned i = 0; i < std::size(kFrameShapes); ++i)
        if (kFrameShapes[i].headerBase >> 13 != i) return false;
    return std::size(kFrameShapes) == 8;
}
static_assert(RowsInHeaderOrder(), "a header's bits 15-13 index its row");

constexpr int kAxisShift = 10;
constexpr int kMaxAxis = 7;
constexpr int kMaxAddress = 1023;
// The most words a block carries: the format allows 1024, but the host
// builds each frame in a 1024-byte command buffer, and a block of n words
// takes 5 * (n + 3) bytes there (one CMD_WRITE_WORD per word).
constexpr int kMaxBlockWords = 201;
// The second word of a block frame: its address with bits 15 and 14 set.
constexpr uint16_t kBlockAddressMark = 0xC000;

constexpr uint16_t FrameHeader(uint16_t base, int axis, int field) {
    return static_cast<uint16_t>(base + (axis << kAxisShift) + field);
}
constexpr int HeaderAxis(uint16_t header) { return (header >> kAxisShift) & kMaxAxis; }
// The parameter address, or a block's word count - 1; also the address of a
// block's second word.
constexpr int HeaderField(uint16_t header) { return header & kMaxAddress; }

constexpr const FrameShape &ShapeOf(uint16_t header) { return kFrameShapes[header >> 13]; }

// Words of the frame that `header` starts, checksum included.
constexpr size_t FrameWords(uint16_t header) {
    const FrameShape &shape = ShapeOf(header);
    const size_t blockWords = shape.headerBase == FRAME_BLOCK ? size_t(HeaderField(header)) + 1 : 0;
    return 1 + shape.dataWords + blockWords + 1;
}

}  // namespace velmo
