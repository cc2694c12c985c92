// Which USB devices are bridges of ours, where they sit and what they are
// called.
#pragma once

#include "usb/bridge_address.h"

#include <libusb.h>

#include <string>

namespace velmo::usb {

// The place of `device` (interface 0), or false when it is no bridge of ours.
// A bridge whose port path libusb cannot read is still one (depth 0).
bool FindBridge(libusb_device *device, BridgeAddress &address, libusb_device_descriptor &descriptor);

// String descriptor `index` in ASCII; empty for index 0 or when it cannot be read.
std::string StringDescriptor(libusb_device_handle *handle, uint8_t index);

// Each interface of a bridge with several is named like its string
// descriptors with its letter: "Dual RS232-HS A", serial "FT5ZQ1X4A".
std::string InterfaceName(std::string name, const BridgeAddress &address, const char *separator);
inline std::string InterfaceDescription(std::string product, const BridgeAddress &address) {
    return InterfaceName(std::move(product), address, " ");
}
inline std::string InterfaceSerial(std::string serial, const BridgeAddress &address) {
    return InterfaceName(std::move(serial), address, "");
}

}  // namespace velmo::usb
