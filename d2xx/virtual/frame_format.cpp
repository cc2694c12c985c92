/*
 * Classifies a parameter frame by the top three bits of its header and checks its closing
 * checksum, for the bus model and the log decoder alike.
 */
#include "frame_format.h"

namespace velmo::vc {

FrameKind KindOf(uint16_t header) {
    // In the order of the frame-kind table: the header's bits 15-13.
    static constexpr FrameKind kKinds[] = {
        FrameKind::Read16,  FrameKind::Read32,  FrameKind::Trigger, FrameKind::Read64,
        FrameKind::Write16, FrameKind::Write32, FrameKind::Block,   FrameKind::Write64,
    };
    static_assert(std::size(kKinds) == std::size(kFrameShapes));
    // Shifting by 13 leaves 0 to 7, always inside the table: 0x8000 gives 4, Write16.
    return kKinds[header >> 13];
}

bool ChecksumGood(const std::vector<uint16_t> &words) {
    uint16_t sum = 0;
    // Written as i + 1 so that an empty vector does not wrap size() - 1 round to a huge bound.
    for (size_t i = 0; i + 1 < words.size(); ++i) sum = uint16_t(sum + words[i]);
    return !words.empty() && sum == words.back();
}

}  // namespace velmo::vc
