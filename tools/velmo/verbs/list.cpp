// velmo list
#include "devices.h"
#include "verbs.h"

#include <ostream>

namespace velmo::console {

const char kListHelp[] =
    "Prints the devices the driver lists, one a line: index, description,\n"
    "serial number, kind and place, such as\n"
    "  0  USB FIFO  FT7ZK3LQ  USB bridge  bus 1 port 4\n"
    "  1  Velmo Virtual Controller  VV000001  simulator  /run/user/1000/velmo-sim.sock\n"
    "  2  Velmo Virtual Controller  VV000001  virtual  this process\n"
    "The index or the description chooses a device for the other verbs (-d).\n"
    "Real bridges come first, then the controllers of a running simulator, then\n"
    "in-process virtual controllers (VELMO_VIRTUAL=1). A simulator's controller\n"
    "that another program holds is marked \"in use\"; a simulator that is full,\n"
    "or that this user must not trust, is named with the reason on standard\n"
    "error.\n";

// The exit status tells only whether the listing itself worked: an empty list and reported
// problems still give 0.
int ListVerb(Context &context) {
    std::vector<DeviceEntry> devices;
    std::vector<std::string> problems;
    if (!ListDevices(devices, problems, context.io.err)) return kExitFailed;
    if (devices.empty()) context.io.out << "no devices\n";
    for (const DeviceEntry &device : devices) {
        context.io.out << device.index << "  " << device.description << "  " << device.serial;
        // An entry with an empty kind is printed without its place as well; the "in use" mark does
        // not depend on either.
        if (!device.kind.empty()) context.io.out << "  " << device.kind << "  " << device.place;
        context.io.out << (device.inUse ? "  in use" : "") << '\n';
    }
    // Problems go to standard error after the table, so the device rows on standard output stay
    // free of them and can be read by a script.
    for (const std::string &problem : problems) context.io.err << "velmo: " << problem << '\n';
    return kExitOk;
}

}  // namespace velmo::console
