/*
 * Runs a table of libftdi return values through FtdiStatus and compares each answer with the
 * FT_STATUS expected for the call that returned it.
 */
#include "usb/ftdi_status.h"

#include <gtest/gtest.h>

namespace velmo::usb {
namespace {

// One row: the kind of call, the number it returned and the status it must become. The call has to
// be part of the input: -4 is FT_IO_ERROR from Read but FT_DEVICE_NOT_OPENED from Open, and -1
// from Write is FT_FAILED_TO_WRITE_DEVICE. Zero and positive results in the table, such as 3 bytes
// read or 96 from EeProgram, are FT_OK.
struct StatusCase {
    const char *name;
    FtdiCall call;
    int result;
    FT_STATUS status;
};

// The same libftdi number means different things per call.
const StatusCase kCases[] = {
    {"read count", FtdiCall::Read, 3, FT_OK},
    {"nothing read", FtdiCall::Read, 0, FT_OK},
    {"read, bridge gone (LIBUSB_ERROR_NO_DEVICE)", FtdiCall::Read, -4, FT_IO_ERROR},
    {"read, transfer failed (LIBUSB_ERROR_IO)", FtdiCall::Read, -1, FT_IO_ERROR},
    {"write, bulk transfer failed (LIBUSB_ERROR_IO)", FtdiCall::Write, -1, FT_FAILED_TO_WRITE_DEVICE},
    {"write, endpoint stalled (LIBUSB_ERROR_PIPE)", FtdiCall::Write, -9, FT_FAILED_TO_WRITE_DEVICE},
    {"write, bridge gone (LIBUSB_ERROR_NO_DEVICE)", FtdiCall::Write, -4, FT_IO_ERROR},
    {"open, claim refused", FtdiCall::Open, -5, FT_DEVICE_NOT_OPENED},
    {"open, no access", FtdiCall::Open, -4, FT_DEVICE_NOT_OPENED},
    {"latency timer refused", FtdiCall::Configure, -2, FT_DEVICE_NOT_OPENED},
    {"purge failed", FtdiCall::Purge, -1, FT_IO_ERROR},
    {"reset failed", FtdiCall::Reset, -1, FT_IO_ERROR},
    {"close, release failed", FtdiCall::Close, -1, FT_IO_ERROR},
    {"EEPROM read failed", FtdiCall::EeRead, -1, FT_EEPROM_READ_FAILED},
    {"EEPROM checksum wrong", FtdiCall::EeRead, -1, FT_EEPROM_READ_FAILED},
    {"EEPROM strings too long", FtdiCall::EeProgram, -1, FT_EEPROM_WRITE_FAILED},
    {"EEPROM write failed", FtdiCall::EeProgram, -2, FT_EEPROM_WRITE_FAILED},
    {"EEPROM built", FtdiCall::EeProgram, 96, FT_OK},
};

TEST(FtdiStatus, MapsEachResultByItsCall) {
    // EXPECT_EQ lets the loop go on after a mismatch, so one run reports each wrong row by its
    // name.
    for (const StatusCase &c : kCases) EXPECT_EQ(FtdiStatus(c.call, c.result), c.status) << c.name;
}

}  // namespace
}  // namespace velmo::usb
