// The hub's backend of the real bridges (libftdi1 over libusb).
#pragma once

#include "hub/backend.h"

namespace velmo::usb {

hub::Backend &Bridges();

}  // namespace velmo::usb
