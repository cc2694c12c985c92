#include "frame_format.h"

namespace velmo::vc {

FrameKind KindOf(uint16_t header) {
    // Bit 15 the direction, bits 14-13 the kind.
    static constexpr FrameKind kKinds[8] = {
        FrameKind::Read16,  FrameKind::Read32,  FrameKind::Trigger, FrameKind::Read64,
        FrameKind::Write16, FrameKind::Write32, FrameKind::Block,   FrameKind::Write64,
    };
    return kKinds[header >> 13];
}

size_t FrameLength(uint16_t header) {
    switch (KindOf(header)) {
    case FrameKind::Write16: return 3;
    case FrameKind::Write32: return 4;
    case FrameKind::Write64: return 6;
    case FrameKind::Block: return size_t(AddressOf(header)) + 1 + 3;
    default: return 2;
    }
}

int ReplyWords(FrameKind kind) {
    switch (kind) {
    case FrameKind::Read16: return 1;
    case FrameKind::Read32: return 2;
    case FrameKind::Read64: return 4;
    default: return 0;
    }
}

bool ChecksumGood(const std::vector<uint16_t> &words) {
    uint16_t sum = 0;
    for (size_t i = 0; i + 1 < words.size(); ++i) sum = uint16_t(sum + words[i]);
    return !words.empty() && sum == words.back();
}

}  // namespace velmo::vc
