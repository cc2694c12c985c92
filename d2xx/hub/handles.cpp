#include "hub/handles.h"

#include <cstdint>
#include <map>

namespace velmo::hub {
namespace {

// Handle values look like aligned addresses, so a caller printing one sees
// nothing odd, but are only keys of this table.
constexpr uintptr_t kFirstHandle = 0x10000;
constexpr uintptr_t kHandleStep = 0x10;

struct Table {
    std::map<uintptr_t, Handle> open;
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
    const uintptr_t key = t.next;
    t.next += kHandleStep;
    t.open[key] = Handle{backend, device, std::unique_ptr<OpenDevice>(open)};
    return reinterpret_cast<FT_HANDLE>(key);
}

Handle *FindHandle(FT_HANDLE handle) {
    auto it = Handles().open.find(Key(handle));
    return it == Handles().open.end() ? nullptr : &it->second;
}

void RemoveHandle(FT_HANDLE handle) { Handles().open.erase(Key(handle)); }

void CloseHandlesOf(Backend *backend) {
    auto &open = Handles().open;
    for (auto it = open.begin(); it != open.end();) {
        if (it->second.backend == backend) {
            it->second.open->Close();
            it = open.erase(it);
        } else {
            ++it;
        }
    }
}

}  // namespace velmo::hub
