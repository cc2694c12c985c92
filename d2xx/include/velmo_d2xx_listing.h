// velmo_d2xx_listing.h - what the d2xx layer knows of its device list
// beyond what FT_ListDevices tells.
//
// For the console and tools, so that they can say why a device is missing
// or cannot be opened; velmodll never uses it. Reached through the control
// table (velmo_d2xx_control), like the control API.
#ifndef VELMO_D2XX_LISTING_H
#define VELMO_D2XX_LISTING_H

#include "velmo_d2xx_record.h"

#include <string>
#include <vector>

namespace velmo::d2xx {

// What a listed device is and where.
struct ListedFacts {
    std::string kind;    // "USB bridge", "simulator" or "virtual"
    std::string place;   // "bus 1 port 4", the simulator's socket path, "this process"
    bool inUse = false;  // another program holds it open now; known for a
                         // simulator's controllers, a bridge always says false
};

struct Listing {
    // One entry per device, in FT_ListDevices order.
    std::vector<ListedFacts> devices;
    // One line per place where devices were looked for and are not listed
    // for a reason worth telling, such as "the simulator at PATH is full".
    std::vector<std::string> problems;
};

// The device list as FT_ListDevices lists it now.
Listing ListDevicesNow();

}  // namespace velmo::d2xx

#endif
