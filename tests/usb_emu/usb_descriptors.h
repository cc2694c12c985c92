// The USB descriptors of an emulated bridge or hub, as the kernel shows them
// in sysfs ("descriptors": device descriptor, then the configuration).
#pragma once

#include "usb_testbed.h"

#include <cstdint>
#include <string>
#include <vector>

namespace velmo::usbemu {

constexpr uint16_t kMaxPacket = 512;  // high-speed bulk

std::vector<uint8_t> BridgeDescriptors(const BridgeDescription &bridge);
std::vector<uint8_t> HubDescriptors();
// String descriptor `index` (0: the language list) of the bridge, or empty.
std::vector<uint8_t> StringDescriptor(const BridgeDescription &bridge, uint8_t index);

}  // namespace velmo::usbemu
