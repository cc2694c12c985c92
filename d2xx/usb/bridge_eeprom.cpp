#include "usb/bridge_eeprom.h"

#include "usb/ftdi_status.h"

#include <ftdi.h>

#include <cstring>
#include <string>

namespace velmo::usb {
namespace {

// ftdi_get_eeprom_buf wants room for the largest image.
constexpr int kImageBytes = 256;
// FT230X images keep a user area (bytes 0x24 to 0x7F) out of the checksum.
constexpr int kUserAreaFirstWord = 0x12;
constexpr int kUserAreaEndWord = 0x40;
// Offsets of the string descriptor lengths in every chip's image.
constexpr int kManufacturerLength = 0x0F;
constexpr int kProductLength = 0x11;
constexpr int kSerialLength = 0x13;
// The USB configuration descriptor holds the current in 2 mA units, one byte.
constexpr WORD kMaxPowerMilliamps = 500;

struct ValueField {
    ftdi_eeprom_value name;
    WORD FT_PROGRAM_DATA::*field;
};

constexpr ValueField kValueFields[] = {
    {VENDOR_ID, &FT_PROGRAM_DATA::VendorId},
    {PRODUCT_ID, &FT_PROGRAM_DATA::ProductId},
    {MAX_POWER, &FT_PROGRAM_DATA::MaxPower},  // mA in libftdi too
    {SELF_POWERED, &FT_PROGRAM_DATA::SelfPowered},
    {REMOTE_WAKEUP, &FT_PROGRAM_DATA::RemoteWakeup},
    {SUSPEND_PULL_DOWNS, &FT_PROGRAM_DATA::PullDownEnable},
};

// The record's strings need not be terminated.
template <size_t N>
std::string Bounded(const char (&text)[N]) {
    return std::string(text, strnlen(text, N));
}

// Whether the image libftdi read holds a valid checksum. libftdi's decoder
// would report a wrong one on stderr (and reads outside the image when it
// found no size, as for a blank EEPROM), so the image is checked here first.
bool ChecksumValid(ftdi_context *ftdi) {
    int size = 0;
    if (ftdi_get_eeprom_value(ftdi, CHIP_SIZE, &size) < 0 || size < 4 || size > kImageBytes) return false;
    unsigned char image[kImageBytes];
    if (ftdi_get_eeprom_buf(ftdi, image, kImageBytes) < 0) return false;
    uint16_t checksum = 0xAAAA;
    for (int word = 0; word < size / 2 - 1; ++word) {
        if (ftdi->type == TYPE_230X && word == kUserAreaFirstWord) word = kUserAreaEndWord;
        checksum ^= static_cast<uint16_t>(image[2 * word] | image[2 * word + 1] << 8);
        checksum = static_cast<uint16_t>(checksum << 1 | checksum >> 15);
    }
    return checksum == (image[size - 2] | image[size - 1] << 8);
}

}  // namespace

FT_STATUS ReadEeprom(ftdi_context *ftdi, FT_PROGRAM_DATA &data) {
    const int rc = ftdi_read_eeprom(ftdi);
    if (rc < 0) return FtdiStatus(FtdiCall::EeRead, rc);
    if (!ChecksumValid(ftdi)) return FT_EEPROM_READ_FAILED;
    return DecodeEeprom(ftdi, data);
}

FT_STATUS DecodeEeprom(ftdi_context *ftdi, FT_PROGRAM_DATA &data) {
    data = {};
    data.Signature1 = 0x00000000;
    data.Signature2 = 0xFFFFFFFF;
    data.Version = 1;

    int rc = ftdi_eeprom_decode(ftdi, 0);
    if (rc < 0) return FtdiStatus(FtdiCall::EeRead, rc);
    for (const ValueField &value : kValueFields) {
        int read = 0;
        rc = ftdi_get_eeprom_value(ftdi, value.name, &read);
        if (rc < 0) return FtdiStatus(FtdiCall::EeRead, rc);
        data.*value.field = static_cast<WORD>(read);
    }

    unsigned char image[kImageBytes];
    rc = ftdi_get_eeprom_buf(ftdi, image, kImageBytes);
    if (rc < 0) return FtdiStatus(FtdiCall::EeRead, rc);
    // libftdi keeps no string for a descriptor the image lacks, and
    // ftdi_eeprom_get_strings would then copy from a null pointer: ask only
    // for the strings that are there.
    auto present = [&image](int lengthAt) { return image[lengthAt] >= 2; };
    rc = ftdi_eeprom_get_strings(ftdi, present(kManufacturerLength) ? data.Manufacturer : nullptr,
                                 sizeof data.Manufacturer, present(kProductLength) ? data.Description : nullptr,
                                 sizeof data.Description, present(kSerialLength) ? data.SerialNumber : nullptr,
                                 sizeof data.SerialNumber);
    return FtdiStatus(FtdiCall::EeRead, rc);
}

FT_STATUS ProgramEeprom(ftdi_context *ftdi, const FT_PROGRAM_DATA &data) {
    if (data.MaxPower > kMaxPowerMilliamps) return FT_INVALID_PARAMETER;
    std::string manufacturer = Bounded(data.Manufacturer);
    std::string description = Bounded(data.Description);
    std::string serial = Bounded(data.SerialNumber);

    int rc;
    if (ftdi_read_eeprom(ftdi) >= 0 && ChecksumValid(ftdi) && ftdi_eeprom_decode(ftdi, 0) >= 0)
        rc = ftdi_eeprom_set_strings(ftdi, manufacturer.c_str(), description.c_str(), serial.c_str());
    else
        rc = ftdi_eeprom_initdefaults(ftdi, manufacturer.data(), description.data(), serial.data());
    if (rc < 0) return FtdiStatus(FtdiCall::EeProgram, rc);

    for (const ValueField &value : kValueFields) {
        rc = ftdi_set_eeprom_value(ftdi, value.name, data.*value.field);
        if (rc < 0) return FtdiStatus(FtdiCall::EeProgram, rc);
    }
    rc = ftdi_set_eeprom_value(ftdi, USE_SERIAL, serial.empty() ? 0 : 1);
    if (rc >= 0) rc = ftdi_eeprom_build(ftdi);  // fails when the strings do not fit
    if (rc >= 0) rc = ftdi_write_eeprom(ftdi);
    return FtdiStatus(FtdiCall::EeProgram, rc);
}

}  // namespace velmo::usb
