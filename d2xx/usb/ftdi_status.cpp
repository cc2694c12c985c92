#include "usb/ftdi_status.h"

#include <libusb.h>

namespace velmo::usb {
namespace {

constexpr int kAnyError = 0;

struct StatusRow {
    FtdiCall call;
    int result;  // a libftdi result of that call, or kAnyError
    FT_STATUS status;
};

// First matching row wins; every call ends with its kAnyError row.
constexpr StatusRow kStatusRows[] = {
    // Opening fails as a whole: busy (claimed), no access or a broken bridge.
    {FtdiCall::Open, kAnyError, FT_DEVICE_NOT_OPENED},
    {FtdiCall::Configure, kAnyError, FT_DEVICE_NOT_OPENED},
    // Bulk transfers give libusb's numbers (a time-out is no failure and
    // never comes here); a bridge that went away gives LIBUSB_ERROR_NO_DEVICE.
    {FtdiCall::Read, kAnyError, FT_IO_ERROR},
    {FtdiCall::Write, LIBUSB_ERROR_NO_DEVICE, FT_IO_ERROR},
    {FtdiCall::Write, kAnyError, FT_FAILED_TO_WRITE_DEVICE},
    {FtdiCall::Purge, kAnyError, FT_IO_ERROR},
    {FtdiCall::Reset, kAnyError, FT_IO_ERROR},
    {FtdiCall::Close, kAnyError, FT_IO_ERROR},
    {FtdiCall::EeRead, kAnyError, FT_EEPROM_READ_FAILED},
    {FtdiCall::EeProgram, kAnyError, FT_EEPROM_WRITE_FAILED},
};

}  // namespace

FT_STATUS FtdiStatus(FtdiCall call, int result) {
    if (result >= 0) return FT_OK;
    for (const StatusRow &row : kStatusRows)
        if (row.call == call && (row.result == result || row.result == kAnyError)) return row.status;
    return FT_OTHER_ERROR;
}

}  // namespace velmo::usb
