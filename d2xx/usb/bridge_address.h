// Where a bridge interface sits on the USB tree, and the numbers derived from
// it: the backend's key and the location that FT_OpenEx(FT_OPEN_BY_LOCATION)
// and FT_ListDevices report. Both stay the same while the bridge stays in its
// port, also across unplugging and plugging it back into the same port.
#pragma once

#include <cstdint>
#include <string>

namespace velmo::usb {

// USB allows five hubs below the root hub, so a path has at most six ports.
constexpr int kMaxPortDepth = 6;

struct BridgeAddress {
    uint8_t bus = 0;
    uint8_t ports[kMaxPortDepth] = {};  // root hub port first; each >= 1
    int depth = 0;                      // ports in use
    uint8_t interface = 0;              // 0 = A, 1 = B, ...
    uint8_t interfaces = 1;             // interfaces of the bridge (2 on FT2232, 4 on FT4232H)
    uint8_t number = 0;                 // device number on the bus; names a bridge without a port path
};

// bus << 56, then each port in the next lower byte, the interface in the
// lowest byte. Port numbers are never 0, so no two places share a key. A
// bridge whose port path cannot be read (depth 0) is keyed by its device
// number in the byte of the last port, behind a zero first port.
uint64_t BridgeKey(const BridgeAddress &address);

// The place written as hex digits: bus, then each port from the root hub
// down, then for a bridge with several interfaces the interface (1 = A).
// Bus 1, port 4 is 0x14; channel B of an FT2232H on bus 3, hub port 2, port 1
// is 0x3212. A place with a number above 15 is written as 0x80000000 plus
// 31 bits mixed from its key, and so is a bridge without a port path.
uint32_t BridgeLocation(const BridgeAddress &address);

// The place as velmo list shows it: "bus 3 port 2.1 interface B" (the
// interface only on a bridge with several), or "bus 1 device 7" for a
// bridge without a port path.
std::string BridgePlace(const BridgeAddress &address);

}  // namespace velmo::usb
