// The EEPROM record of the bridge vendor's driver, and its translation to
// and from our FT_PROGRAM_DATA (velmo_d2xx.h), which holds its strings in
// place and has a layout of its own.
//
// The vendor's record, version 0 (the original fields; later versions
// append fields after RemoteWakeup): two signatures, the version, the USB
// ids, four strings in buffers the caller supplies, then four WORDs.
#pragma once

#include "velmo_d2xx.h"

namespace velmo::vendor {

struct VendorRecord {
    DWORD Signature1;  // 0x00000000
    DWORD Signature2;  // 0xFFFFFFFF
    DWORD Version;     // 0
    WORD VendorId;
    WORD ProductId;
    char *Manufacturer;
    char *ManufacturerId;
    char *Description;
    char *SerialNumber;
    WORD MaxPower;  // mA
    WORD PnP;       // 0 or 1
    WORD SelfPowered;
    WORD RemoteWakeup;
};

// The string buffers a record points into while a call runs. Each is wider
// than the vendor's longest string, so the driver cannot write past it.
struct RecordStrings {
    char manufacturer[64];
    char manufacturerId[64];
    char description[128];
    char serialNumber[64];
};

// An empty version-0 record over `strings`, for FT_EE_Read.
VendorRecord EmptyRecord(RecordStrings &strings);

// Our record from the vendor's; PullDownEnable has no place in version 0
// and reads 0. Strings too long for our fields are cut, always terminated.
void FromVendor(const VendorRecord &record, FT_PROGRAM_DATA &data);

// The vendor's record of `data` over `strings`, for FT_EE_Program. PnP is
// not in ours: the caller passes the one the bridge holds now.
VendorRecord ToVendor(const FT_PROGRAM_DATA &data, WORD pnp, RecordStrings &strings);

}  // namespace velmo::vendor
