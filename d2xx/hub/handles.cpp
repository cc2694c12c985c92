#include "hub/handles.h"

#include <cstdint>
#include <map>
#include <mutex>
#include <shared_mutex>
#include <vector>

namespace velmo::hub {
namespace {

// Handle values look like aligned addresses, so a caller printing one sees
// nothing odd, but are only keys of this table.
constexpr uintptr_t kFirstHandle = 0x10000;
constexpr uintptr_t kHandleStep = 0x10;

// Its lock is held only to look a handle up, add or remove it: every call
// on a handle looks it up, so lookups share the lock.
struct Table {
    std::shared_mutex lock;
    std::map<uintptr_t, std::shared_ptr<Handle>> open;
    uintptr_t next = kFirstHandle;
};

Table &Handles() {
    static Table table;
    return table;
}

uintptr_t Key(FT_HANDLE handle) { return reinterpret_cast<uintptr_t>(handle); }

}  // namespace

FT_HANDLE AddHandle(Backend *backend, const ListedDevice &device, OpenDevice *open) {
    Table &t = Handles();
    std::unique_lock<std::shared_mutex> lock(t.lock);
    const uintptr_t key = t.next;
    t.next += kHandleStep;
    auto handle = std::make_shared<Handle>();
    handle->backend = backend;
    handle->device = device;
    handle->open.reset(open);
    t.open[key] = std::move(handle);
    return reinterpret_cast<FT_HANDLE>(key);
}

std::shared_ptr<Handle> FindHandle(FT_HANDLE handle) {
    std::shared_lock<std::shared_mutex> lock(Handles().lock);
    auto it = Handles().open.find(Key(handle));
    return it == Handles().open.end() ? nullptr : it->second;
}

void RemoveHandle(FT_HANDLE handle) {
    std::unique_lock<std::shared_mutex> lock(Handles().lock);
    Handles().open.erase(Key(handle));
}

void CloseHandlesOf(Backend *backend) {
    std::vector<std::shared_ptr<Handle>> closing;
    {
        std::unique_lock<std::shared_mutex> lock(Handles().lock);
        auto &open = Handles().open;
        for (auto it = open.begin(); it != open.end();) {
            if (it->second->backend == backend) {
                closing.push_back(it->second);
                it = open.erase(it);
            } else {
                ++it;
            }
        }
    }
    for (const auto &handle : closing) {
        std::lock_guard<std::mutex> lock(handle->lock);
        if (handle->closed) continue;
        handle->open->Close();
        handle->closed = true;
    }
}

}  // namespace velmo::hub
