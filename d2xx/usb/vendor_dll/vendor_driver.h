// The bridge vendor's D2XX driver, ftd2xx.dll, loaded at run time. Its 11
// functions are found by their plain names (undecorated at both widths) and
// use __stdcall, as ours do. The EEPROM functions take the vendor's record
// (vendor_record.h), not our FT_PROGRAM_DATA.
#pragma once

#include "usb/vendor_dll/vendor_record.h"
#include "velmo_d2xx.h"
#include "velmo_d2xx_operations.h"

namespace velmo::vendor {

// Our function's type, with the vendor's EEPROM record where ours takes
// FT_PROGRAM_DATA.
template <typename T>
struct VendorArgument {
    using type = T;
};
template <>
struct VendorArgument<PFT_PROGRAM_DATA> {
    using type = VendorRecord *;
};
template <typename F>
struct VendorFunction;
template <typename... Args>
struct VendorFunction<FT_STATUS(FT_CALL *)(Args...)> {
    using type = FT_STATUS(FT_CALL *)(typename VendorArgument<Args>::type...);
};

#define VELMO_VENDOR_ENTRY(name, function) VendorFunction<decltype(&::function)>::type name;
struct Driver {
    VELMO_D2XX_OPERATIONS(VELMO_VENDOR_ENTRY)
};
#undef VELMO_VENDOR_ENTRY

// The driver with every function bound, or null while ftd2xx.dll cannot be
// loaded or lacks one of them. Looked for again at each call until found,
// in the program's folder and the system folder only (not the current
// folder or PATH, where any file of that name could stand in for it).
// Once found it stays loaded.
const Driver *LoadDriver();

}  // namespace velmo::vendor
