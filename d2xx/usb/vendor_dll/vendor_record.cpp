/*
 * Translates between the driver's EEPROM record, which points to its strings, and FT_PROGRAM_DATA,
 * which contains them. Both directions start from EmptyRecord: for a read the driver fills its
 * buffers and FromVendor copies them out, for programming ToVendor fills them from our fields.
 */
#include "usb/vendor_dll/vendor_record.h"

#include <cstring>

namespace velmo::vendor {
namespace {

constexpr DWORD kSignature1 = 0x00000000;
constexpr DWORD kSignature2 = 0xFFFFFFFF;
constexpr DWORD kVersion = 0;

// Copies a zero-terminated or full field into `to`, cut and terminated.
template <size_t N, size_t M>
void CopyField(char (&to)[N], const char (&from)[M]) {
    // Bounded by M because a full field has no terminator to stop at.
    const size_t length = strnlen(from, M);
    // With N = 64, a text of 70 characters keeps 63, leaving one byte for the terminator.
    const size_t kept = length < N - 1 ? length : N - 1;
    std::memcpy(to, from, kept);
    std::memset(to + kept, 0, N - kept);
}

// Copies a string of a buffer at least N - 1 bytes long into `to`.
template <size_t N>
void CopyString(char (&to)[N], const char *from) {
    // A null pointer counts as an empty string.
    const size_t length = from ? strnlen(from, N - 1) : 0;
    std::memcpy(to, from, length);
    std::memset(to + length, 0, N - length);
}

}  // namespace

// The record only borrows `strings`: they must outlive it, and calling this again on the same
// buffers wipes their text.
VendorRecord EmptyRecord(RecordStrings &strings) {
    strings = {};
    return {kSignature1,
            kSignature2,
            kVersion,
            0,
            0,
            strings.manufacturer,
            strings.manufacturerId,
            strings.description,
            strings.serialNumber,
            0,
            0,
            0,
            0};
}

void FromVendor(const VendorRecord &record, FT_PROGRAM_DATA &data) {
    // Cleared first, so fields without a counterpart in the vendor's record read 0.
    data = {};
    data.Signature1 = kSignature1;
    data.Signature2 = kSignature2;
    data.Version = 1;  // our layout
    data.VendorId = record.VendorId;
    data.ProductId = record.ProductId;
    CopyString(data.Manufacturer, record.Manufacturer);
    CopyString(data.ManufacturerId, record.ManufacturerId);
    CopyString(data.Description, record.Description);
    CopyString(data.SerialNumber, record.SerialNumber);
    data.MaxPower = record.MaxPower;
    data.SelfPowered = record.SelfPowered;
    data.RemoteWakeup = record.RemoteWakeup;
}

VendorRecord ToVendor(const FT_PROGRAM_DATA &data, WORD pnp, RecordStrings &strings) {
    // Has to come before the copies below, since it zeroes the buffers they fill.
    VendorRecord record = EmptyRecord(strings);
    record.VendorId = data.VendorId;
    record.ProductId = data.ProductId;
    CopyField(strings.manufacturer, data.Manufacturer);
    CopyField(strings.manufacturerId, data.ManufacturerId);
    CopyField(strings.description, data.Description);
    CopyField(strings.serialNumber, data.SerialNumber);
    record.MaxPower = data.MaxPower;
    record.PnP = pnp;
    record.SelfPowered = data.SelfPowered;
    record.RemoteWakeup = data.RemoteWakeup;
    return record;
}

}  // namespace velmo::vendor
