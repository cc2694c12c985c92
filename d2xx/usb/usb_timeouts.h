// Time-outs of the real bridges, in milliseconds.
#pragma once

#include <climits>
#include <cstdint>

namespace velmo::usb {

// Until FT_SetTimeouts: a missing reply costs a read this long.
constexpr uint32_t kDefaultReadMs = 300;
constexpr uint32_t kDefaultWriteMs = 1000;
// Guard on libftdi's own reads (the EEPROM). A bridge answers every
// latency-timer period, with a status-only packet when it has no data, so a
// transfer that runs this long means the bridge has stopped answering.
// FT_Read bounds its transfers by the host's time-out instead.
constexpr int kUsbReadTransferMs = 1000;
// Latency timer set on open: the smallest the chips take. Each library
// operation is a few short request/reply round trips, and a short reply
// waits this long in the bridge (16 ms at power-on).
constexpr unsigned char kLatencyMs = 1;

// The libusb time-out of a write. A write time-out of 0 means "do not wait",
// like a read time-out of 0; libusb would take 0 as "wait forever".
constexpr int UsbWriteTimeout(uint32_t writeMs) {
    if (writeMs == 0) return 1;
    return writeMs > INT_MAX ? INT_MAX : static_cast<int>(writeMs);
}

}  // namespace velmo::usb
