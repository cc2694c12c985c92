// The controller's two status words and the reads that fetch them.
#pragma once

#include "velmo_d2xx.h"

#include <cstdint>

namespace velmo {

// FIFO status word (bus address 136); the other bits are not used.
enum FifoStatusBit : uint16_t {
    CH1_RB_HALF_FULL = 0x0100,
    CH1_RB_EMPTY = 0x0200,
    CH0_RB_HALF_FULL = 0x0400,
    CH0_RB_EMPTY = 0x0800,
    CH1_CD_HALF_FULL = 0x1000,
    CH0_CD_HALF_FULL = 0x4000,
};

// WS status word (bus address 140): a channel's flag is set while its last
// frame is not accepted.
enum WsStatusBit : uint16_t {
    CH1_WS_NOT_SAME = 0x0001,
    CH0_WS_NOT_SAME = 0x0002,
};

// Both read with ReadBusWord: 0xFFFF (every flag set) when the read fails.
uint16_t ReadFifoStatus(FT_HANDLE handle, int32_t *result);
uint16_t ReadFrameStatus(FT_HANDLE handle, int32_t *result);

}  // namespace velmo
