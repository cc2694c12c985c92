/*
 * Loads the driver library on demand and fills one static table of function pointers, shared by
 * all callers. LoadDriver hands the table out only after BindAll has found every name.
 */
#include "usb/vendor_dll/vendor_driver.h"

#define WIN32_LEAN_AND_MEAN
#include <windows.h>

#include <mutex>

namespace velmo::vendor {
namespace {

template <typename Fn>
bool Bind(HMODULE module, const char *name, Fn &fn) {
    // `Fn` is deduced from the table's field, so the address takes exactly the signature declared
    // there.
    fn = reinterpret_cast<Fn>(reinterpret_cast<void *>(GetProcAddress(module, name)));
    return fn != nullptr;
}

bool BindAll(HMODULE module, Driver &d) {
    return Bind(module, "FT_Open", d.Open) && Bind(module, "FT_OpenEx", d.OpenEx) &&
           Bind(module, "FT_ListDevices", d.ListDevices) && Bind(module, "FT_Close", d.Close) &&
           Bind(module, "FT_Read", d.Read) && Bind(module, "FT_Write", d.Write) && Bind(module, "FT_Purge", d.Purge) &&
           Bind(module, "FT_SetTimeouts", d.SetTimeouts) && Bind(module, "FT_ResetDevice", d.ResetDevice) &&
           Bind(module, "FT_EE_Read", d.EeRead) && Bind(module, "FT_EE_Program", d.EeProgram);
}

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
