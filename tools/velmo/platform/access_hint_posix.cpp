#include "devices.h"

namespace velmo::console {

// Another program holds the device, or this user may not use the USB device.
const char *AccessHint() {
    return "velmo: another program may hold the device. If it is a USB bridge, this user may lack access to it:\n"
           "velmo:   install the udev rule 60-velmo.rules (the package puts it in /usr/lib/udev/rules.d/; from the\n"
           "velmo:   sources: sudo cp packaging/60-velmo.rules /etc/udev/rules.d/), then run\n"
           "velmo:   sudo udevadm control --reload-rules && sudo udevadm trigger, and plug the bridge in again.\n";
}

}  // namespace velmo::console
