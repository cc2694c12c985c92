// Builds without the USB backend list only the virtual controllers.
#include "hub/backend.h"

namespace velmo::hub {

Backend *UsbBackend() { return nullptr; }

}  // namespace velmo::hub
