// The controller's two status words and the reads that fetch them.
#pragma once

#include "velmo/protocol/status.h"
#include "velmo_d2xx.h"

#include <cstdint>

namespace velmo {

// Both read with ReadBusWord: 0xFFFF (every flag set) when the read fails.
uint16_t ReadFifoStatus(FT_HANDLE handle, int32_t *result);
uint16_t ReadFrameStatus(FT_HANDLE handle, int32_t *result);

}  // namespace velmo
