#include "usb/vendor_dll/vendor_driver.h"

#define WIN32_LEAN_AND_MEAN
#include <windows.h>

#include <mutex>

namespace velmo::vendor {
namespace {

template <typename Fn>
bool Bind(HMODULE module, const char *name, Fn &fn) {
    fn = reinterpret_cast<Fn>(reinterpret_cast<void *>(GetProcAddress(module, name)));
    return fn != nullptr;
}

#define VELMO_VENDOR_BIND(name, function) &&Bind(module, #function, d.name)
bool BindAll(HMODULE module, Driver &d) { return true VELMO_D2XX_OPERATIONS(VELMO_VENDOR_BIND); }
#undef VELMO_VENDOR_BIND

}  // namespace

const Driver *LoadDriver() {
    static std::mutex mutex;
    static Driver driver{};
    static bool loaded = false;
    // Held through the whole load, so threads arriving together can't bind the table twice or see
    // it half filled.
    const std::lock_guard lock(mutex);
    if (loaded) return &driver;
    HMODULE module = LoadLibraryExW(L"ftd2xx.dll", nullptr, LOAD_LIBRARY_SEARCH_DEFAULT_DIRS);
    if (module == nullptr) return nullptr;
    // The table may now hold some addresses in the module being freed, but `loaded` is still
    // false, so no caller gets them.
    if (!BindAll(module, driver)) {
        FreeLibrary(module);
        return nullptr;
    }
    loaded = true;
    return &driver;
}

}  // namespace velmo::vendor
