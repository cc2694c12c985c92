// Parameter frames as the control API names them; their layout is the
// shared frame-kind table.
#pragma once

#include "velmo/protocol/frames.h"
#include "velmo_virtual.h"

#include <cstdint>
#include <vector>

namespace velmo::vc {

FrameKind KindOf(uint16_t header);
// True when the last word is the 16-bit sum of the others.
bool ChecksumGood(const std::vector<uint16_t> &words);

}  // namespace velmo::vc
