// Opening one interface of a bridge found by its key, in a libftdi context
// of its own, set up for this layer.
#pragma once

#include "velmo_d2xx.h"

#include <cstdint>
#include <string>

struct ftdi_context;

namespace velmo::usb {

// FT_DEVICE_NOT_FOUND when no bridge interface has the key now, or when the
// one there has a serial number other than `serial` (unless that is empty);
// FT_DEVICE_NOT_OPENED when it cannot be opened (busy, no access).
FT_STATUS OpenBridge(uint64_t key, const std::string &serial, ftdi_context *&opened);

// Sets the bridge up after opening, and again after anything that changed
// its settings (programming its EEPROM).
FT_STATUS ConfigureBridge(ftdi_context *ftdi);

}  // namespace velmo::usb
