#include "hub/device_list.h"
#include "virtual/virtual_backend.h"

namespace velmo::hub {

std::vector<Backend *> &Backends() {
    static std::vector<Backend *> backends = [] {
        std::vector<Backend *> list;
        if (Backend *usb = UsbBackend()) list.push_back(usb);
        list.push_back(vc::VirtualBackend());
        return list;
    }();
    return backends;
}

std::vector<Entry> ListAll() {
    std::vector<Entry> entries;
    for (Backend *backend : Backends())
        for (ListedDevice &device : backend->Enumerate()) entries.push_back({backend, std::move(device)});
    return entries;
}

}  // namespace velmo::hub
