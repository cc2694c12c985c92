// Time-outs of the real bridges, in milliseconds.
#pragma once

#include <climits>
#include <cstdint>

namespace velmo::usb {

// Until FT_SetTimeouts: a missing reply costs a read this long.
constexpr uint32_t kDefaultReadMs = 300;
constexpr uint32_t kDefaultWriteMs = 1000;
// Guard on each USB read transfer. A bridge answers every latency-timer
// period, with a status-only packet when it has no data, so a transfer that
// runs this long means the bridge has stopped answering.
constexpr int kUsbReadTransferMs = 1000;
// Latency timer set on open, so that small replies do not wait 16 ms.
constexpr unsigned char kLatencyMs = 2;

// The libusb time-out of a write. A write time-out of 0 means "do not wait",
// like a read time-out of 0; libusb would take 0 as "wait forever".
constexpr int UsbWriteTimeout(uint32_t writeMs) {
    if (writeMs == 0) return 1;
    return writeMs > INT_MAX ? INT_MAX : static_cast<int>(writeMs);
}

}  // namespace velmo::usb
