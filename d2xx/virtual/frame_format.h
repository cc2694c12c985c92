// The layout of parameter frames: header fields and frame lengths.
#pragma once

#include "velmo_virtual.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace velmo::vc {

FrameKind KindOf(uint16_t header);
inline int AxisOf(uint16_t header) { return (header >> 10) & 7; }
inline int AddressOf(uint16_t header) { return header & 0x3FF; }
// Words of the frame that `header` starts, checksum included.
size_t FrameLength(uint16_t header);
// Data words that a read request of this kind is answered with (0 for other kinds).
int ReplyWords(FrameKind kind);
// True when the last word is the 16-bit sum of the others.
bool ChecksumGood(const std::vector<uint16_t> &words);

}  // namespace velmo::vc
