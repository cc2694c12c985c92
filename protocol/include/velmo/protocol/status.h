// The controller's two status words. A failed status read counts as every
// flag set.
#pragma once

#include <cstdint>

namespace velmo {

// FIFO status word, read from BUS_FIFO_STATUS; the other bits mean nothing.
enum FifoStatusBit : uint16_t {
    CH1_RB_HALF_FULL = 0x0100,
    CH1_RB_EMPTY = 0x0200,
    CH0_RB_HALF_FULL = 0x0400,
    CH0_RB_EMPTY = 0x0800,
    CH1_CD_HALF_FULL = 0x1000,
    CH0_CD_HALF_FULL = 0x4000,
};

// WS status word, read from BUS_FRAME_STATUS: a channel's flag is set while
// the last frame sent on it is not accepted.
enum WsStatusBit : uint16_t {
    CH1_WS_NOT_SAME = 0x0001,
    CH0_WS_NOT_SAME = 0x0002,
};

// The flags of each command channel, channel 0 first.
struct ChannelStatusBits {
    uint16_t rbHalfFull;
    uint16_t rbEmpty;
    uint16_t cdHalfFull;
    uint16_t wsNotSame;
};

inline constexpr ChannelStatusBits kChannelStatusBits[2] = {
    {CH0_RB_HALF_FULL, CH0_RB_EMPTY, CH0_CD_HALF_FULL, CH0_WS_NOT_SAME},
    {CH1_RB_HALF_FULL, CH1_RB_EMPTY, CH1_CD_HALF_FULL, CH1_WS_NOT_SAME},
};

}  // namespace velmo
