// The list of virtual controllers and the control API's device calls.
#include "controller.h"
#include "hub/handles.h"
#include "registry.h"
#include "virtual_backend.h"

#include <algorithm>
#include <cstdlib>
#include <string_view>

namespace velmo::vc {

namespace {

using Lock = std::lock_guard<std::recursive_mutex>;

struct Registry {
    std::vector<std::unique_ptr<Controller>> controllers;
    DeviceId next = 0;  // ids are never reused

    DeviceId Add(const DeviceInfo &info) {
        const DeviceId id = next++;
        controllers.push_back(std::make_unique<Controller>(id, info));
        return id;
    }
};

// Out of the box there is none, so that a program meant for the machine
// never runs on a simulation by accident: the control API adds them, and
// VELMO_VIRTUAL=1 asks for one with the default DeviceInfo at load.
Registry &Devices() {
    static Registry registry = [] {
        Registry r;
        const char *wanted = std::getenv("VELMO_VIRTUAL");
        if (wanted != nullptr && std::string_view(wanted) == "1") r.Add(DeviceInfo{});
        return r;
    }();
    return registry;
}

}  // namespace

Controller *FindController(DeviceId id) {
    for (const auto &c : Devices().controllers)
        if (c->id == id) return c.get();
    return nullptr;
}

const std::vector<std::unique_ptr<Controller>> &AllControllers() { return Devices().controllers; }

Machine *FindMachine(DeviceId id) {
    Controller *c = FindController(id);
    return c == nullptr ? nullptr : &c->bus.MachineModel();
}

DeviceId AddController(const DeviceInfo &info) {
    Lock lock(ModelMutex());
    return Devices().Add(info);
}

void RemoveController(DeviceId id) {
    Lock lock(ModelMutex());
    auto &list = Devices().controllers;
    list.erase(std::remove_if(list.begin(), list.end(), [&](const auto &c) { return c->id == id; }), list.end());
}

void ResetAll() {
    // Closing takes the hub's locks, which come before this module's.
    hub::CloseHandlesOf(VirtualBackend());
    Lock lock(ModelMutex());
    Devices().controllers.clear();
    Devices().Add(DeviceInfo{});
    ClearStrayLog();
}

std::vector<DeviceId> Controllers() {
    Lock lock(ModelMutex());
    std::vector<DeviceId> ids;
    for (const auto &c : Devices().controllers) ids.push_back(c->id);
    return ids;
}

DeviceId DefaultController() {
    Lock lock(ModelMutex());
    const auto &list = Devices().controllers;
    return list.empty() ? kNoDevice : list.front()->id;
}

void Unplug(DeviceId id) {
    Lock lock(ModelMutex());
    if (Controller *c = FindController(id)) c->unplugged = true;
}

void Replug(DeviceId id) {
    Lock lock(ModelMutex());
    if (Controller *c = FindController(id)) c->unplugged = false;
}

void ResetController(DeviceId id) {
    Lock lock(ModelMutex());
    if (Controller *c = FindController(id)) c->bus.Reset();
}

}  // namespace velmo::vc
