// The one place where libftdi's results become FT_* statuses. libftdi reuses
// the same negative numbers with different meanings in each function, so a
// result is always read together with the call that produced it.
#pragma once

#include "velmo_d2xx.h"

namespace velmo::usb {

enum class FtdiCall {
    Open,       // ftdi_usb_open_dev
    Configure,  // latency timer, bit mode, flush while opening
    Read,       // bulk IN transfer: libusb error numbers
    Write,      // bulk OUT transfer: libusb error numbers
    Purge,      // ftdi_tciflush, ftdi_tcoflush
    Reset,      // ftdi_usb_reset
    Close,      // ftdi_usb_close
    EeRead,     // ftdi_read_eeprom, ftdi_eeprom_decode, ftdi_get_eeprom_value
    EeProgram,  // ftdi_eeprom_initdefaults/_set_strings, ftdi_set_eeprom_value,
                // ftdi_eeprom_build, ftdi_write_eeprom
};

// FT_OK for a result >= 0, else the status the FT_* call reports.
FT_STATUS FtdiStatus(FtdiCall call, int result);

}  // namespace velmo::usb
