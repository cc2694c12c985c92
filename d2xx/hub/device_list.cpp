#include "hub/device_list.h"

#include <algorithm>

namespace velmo::hub {
namespace {

struct Registered {
    Backend *backend;
    int listOrder;
};

// Filled by the backends' static registrations, before any FT_* call.
std::vector<Registered> &Backends() {
    // Built on first use, so a registration from another source file finds it whatever the order
    // of static initialisation.
    static std::vector<Registered> backends;
    return backends;
}

}  // namespace

Registration::Registration(Backend &backend, int listOrder) {
    auto &backends = Backends();
    // Inserts after equal orders: 1 added to 0, 1, 2 goes just before the 2.
    const auto at = std::upper_bound(backends.begin(), backends.end(), listOrder,
                                     [](int order, const Registered &r) { return order < r.listOrder; });
    backends.insert(at, Registered{&backend, listOrder});
}

std::mutex &TableMutex() {
    static std::mutex mutex;
    return mutex;
}

std::vector<Backend *> AllBackends() {
    std::vector<Backend *> backends;
    for (const auto &r : Backends()) backends.push_back(r.backend);
    return backends;
}

// Backends() is complete before any FT_* call, so no lock is needed here.
void GiveStray(const Transfer &transfer) {
    for (const Registered &r : Backends()) r.backend->RecordStray(transfer);
}

std::vector<Entry> ListAll() {
    std::vector<Entry> entries;
    for (const Registered &r : Backends())
        for (ListedDevice &device : r.backend->Enumerate()) entries.push_back({r.backend, std::move(device)});
    return entries;
}

}  // namespace velmo::hub
