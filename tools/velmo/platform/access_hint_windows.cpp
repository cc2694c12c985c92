#include "devices.h"

namespace velmo::console {

// The driver opens a bridge for one program at a time.
const char *AccessHint() {
    return "velmo: another program may hold the device: a USB bridge is open to one program at a time.\n"
           "velmo:   close the other program, or unplug the bridge and plug it in again.\n";
}

}  // namespace velmo::console
