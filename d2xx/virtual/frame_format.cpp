#include "frame_format.h"

namespace velmo::vc {

FrameKind KindOf(uint16_t header) {
    // Bits 15-13 are a row of the frame-kind table; the switch names each row.
    switch (FrameBase(ShapeOf(header).headerBase)) {
    case FRAME_READ16: return FrameKind::Read16;
    case FRAME_READ32: return FrameKind::Read32;
    case FRAME_TRIGGER: return FrameKind::Trigger;
    case FRAME_READ64: return FrameKind::Read64;
    case FRAME_WRITE16: return FrameKind::Write16;
    case FRAME_WRITE32: return FrameKind::Write32;
    case FRAME_BLOCK: return FrameKind::Block;
    case FRAME_WRITE64: return FrameKind::Write64;
    }
    return FrameKind::Read16;  // not reached: the table has a row for each of the 8 values
}

bool ChecksumGood(const std::vector<uint16_t> &words) {
    uint16_t sum = 0;
    // Written as i + 1 so that an empty vector does not wrap size() - 1 round to a huge bound.
    for (size_t i = 0; i + 1 < words.size(); ++i) sum = uint16_t(sum + words[i]);
    return !words.empty() && sum == words.back();
}

}  // namespace velmo::vc
