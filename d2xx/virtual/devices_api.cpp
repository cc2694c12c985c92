// The list of virtual controllers and the control API's device calls.
#include "controller.h"
#include "hub/handles.h"
#include "virtual_backend.h"

#include <algorithm>
#include <cstdlib>
#include <string_view>

namespace velmo::vc {

namespace {

// The list's own lock is held only to find, add and remove controllers,
// never while a controller's lock is taken.
struct Registry {
    std::mutex lock;
    std::vector<std::shared_ptr<Controller>> controllers;
    DeviceId next = 0;  // ids are never reused

    DeviceId Add(const DeviceInfo &info) {
        const DeviceId id = next++;
        controllers.push_back(std::make_shared<Controller>(id, info));
        return id;
    }
    std::shared_ptr<Controller> Find(DeviceId id) {
        for (const auto &c : controllers)
            if (c->id == id) return c;
        return nullptr;
    }
};

// Out of the box there is none, so that a program meant for the machine
// never runs on a simulation by accident: the control API adds them, and
// VELMO_VIRTUAL=1 asks for one with the default DeviceInfo at load.
struct LoadedRegistry : Registry {
    LoadedRegistry() {
        const char *wanted = std::getenv("VELMO_VIRTUAL");
        if (wanted != nullptr && std::string_view(wanted) == "1") Add(DeviceInfo{});
    }
};

Registry &Devices() {
    static LoadedRegistry registry;
    return registry;
}

using ListLock = std::lock_guard<std::mutex>;

std::shared_ptr<Controller> Find(DeviceId id) {
    Registry &r = Devices();
    ListLock lock(r.lock);
    return r.Find(id);
}

// Takes the controllers off the list; a holder that found one before sees
// it removed once it has its lock.
void Retire(std::vector<std::shared_ptr<Controller>> gone) {
    for (const auto &c : gone) {
        std::lock_guard<std::recursive_mutex> lock(c->lock);
        c->removed = true;
    }
}

}  // namespace

HeldController::HeldController(DeviceId id) : HeldController(Find(id)) {}

HeldController::HeldController(std::shared_ptr<Controller> controller)
    : m_owner(std::move(controller)), m_controller(m_owner.get()) {
    Lock();
}

HeldController::HeldController(Controller &controller) : m_controller(&controller) { Lock(); }

void HeldController::Lock() {
    if (m_controller == nullptr) return;
    m_lock = std::unique_lock<std::recursive_mutex>(m_controller->lock);
    if (m_controller->removed) {
        m_lock.unlock();
        m_controller = nullptr;
        m_owner.reset();
    }
}

std::vector<std::shared_ptr<Controller>> ControllersNow() {
    Registry &r = Devices();
    ListLock lock(r.lock);
    return r.controllers;
}

DeviceId AddController(const DeviceInfo &info) {
    Registry &r = Devices();
    ListLock lock(r.lock);
    return r.Add(info);
}

void RemoveController(DeviceId id) {
    std::vector<std::shared_ptr<Controller>> gone;
    {
        Registry &r = Devices();
        ListLock lock(r.lock);
        auto &list = r.controllers;
        // Partitioned, not removed: std::remove_if would leave the removed
        // entries moved from (null) where `gone` takes them.
        const auto end = std::stable_partition(list.begin(), list.end(), [&](const auto &c) { return c->id != id; });
        gone.assign(end, list.end());
        list.erase(end, list.end());
    }
    Retire(std::move(gone));
}

void ResetAll(ClockMode clock) {
    // Closing takes the hub's locks, which come before the controllers'.
    hub::CloseHandlesOf(VirtualBackend());
    std::vector<std::shared_ptr<Controller>> gone;
    {
        Registry &r = Devices();
        ListLock lock(r.lock);
        gone.swap(r.controllers);
        r.Add(DeviceInfo{});
        // No one sees the new controller before the list lock is released.
        r.controllers.back()->clock.SetMode(clock);
    }
    Retire(std::move(gone));
    ClearStrayLog();
}

std::vector<DeviceId> Controllers() {
    std::vector<DeviceId> ids;
    for (const auto &c : ControllersNow()) ids.push_back(c->id);
    return ids;
}

DeviceId DefaultController() {
    Registry &r = Devices();
    ListLock lock(r.lock);
    return r.controllers.empty() ? kNoDevice : r.controllers.front()->id;
}

void Unplug(DeviceId id) {
    if (HeldController c{id}) c->unplugged = true;
}

void Replug(DeviceId id) {
    if (HeldController c{id}) c->unplugged = false;
}

void ResetController(DeviceId id) {
    if (HeldController c{id}) c->bus.Reset();
}

}  // namespace velmo::vc
