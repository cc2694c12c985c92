// velmo list
#include "devices.h"
#include "verbs.h"

#include <ostream>

namespace velmo::console {

const char kListHelp[] =
    "Prints the devices the driver lists, one a line: index, description and\n"
    "serial number. The index or the description chooses a device for the other\n"
    "verbs (-d). Real bridges come first, then the controllers of a running\n"
    "simulator, then virtual controllers.\n";

int ListVerb(Context &context) {
    std::vector<DeviceEntry> devices;
    if (!ListDevices(devices, context.io.err)) return kExitFailed;
    if (devices.empty()) context.io.out << "no devices\n";
    for (const DeviceEntry &device : devices) {
        context.io.out << device.index << "  " << device.description << "  " << device.serial << '\n';
    }
    return kExitOk;
}

}  // namespace velmo::console
