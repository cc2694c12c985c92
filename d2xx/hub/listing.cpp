// ListDevicesNow: the device list with what FT_ListDevices cannot carry.
#include "hub/device_list.h"
#include "velmo_d2xx_listing.h"

namespace velmo::d2xx {

Listing ListDevicesNow() {
    std::lock_guard<std::mutex> lock(hub::TableMutex());
    Listing listing;
    for (const hub::Entry &e : hub::ListAll())
        listing.devices.push_back({e.backend->DeviceKind(), e.device.place, e.device.inUse});
    for (hub::Backend *backend : hub::AllBackends())
        if (std::string problem = backend->Problem(); !problem.empty()) listing.problems.push_back(problem);
    return listing;
}

}  // namespace velmo::d2xx
