// The process-wide notification target set by VELMO_SethWnd, told of every
// completed transfer.
#pragma once

#include <cstdint>

namespace velmo {

constexpr uint32_t kNotifySent = 256;      // data sent to the device
constexpr uint32_t kNotifyReceived = 512;  // data received from the device

// Posts one notification (message 1034, byte count, direction) to the
// target, if one is set. Never blocks and never fails the transfer.
void NotifyTransfer(uint32_t bytes, uint32_t direction);

}  // namespace velmo
