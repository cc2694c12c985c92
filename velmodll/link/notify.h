// The process-wide notification target set by VELMO_SethWnd, told of every
// completed transfer.
#pragma once

#include <cstdint>

namespace velmo {

// Posts one notification (VELMO_NOTIFY_MESSAGE, byte count, and the
// direction VELMO_NOTIFY_SENT or VELMO_NOTIFY_RECEIVED) to the target, if
// one is set. Never blocks and never fails the transfer.
void NotifyTransfer(uint32_t bytes, uint32_t direction);

}  // namespace velmo
