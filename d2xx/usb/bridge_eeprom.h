// The bridge's EEPROM as an FT_PROGRAM_DATA record, through libftdi's
// EEPROM image. libftdi's types stay inside the backend.
#pragma once

#include "velmo_d2xx.h"

struct ftdi_context;

namespace velmo::usb {

// Reads and decodes the EEPROM of the open bridge.
FT_STATUS ReadEeprom(ftdi_context *ftdi, FT_PROGRAM_DATA &data);

// Fills `data` from the image libftdi holds (read from the bridge, or set
// with ftdi_set_eeprom_buf). ManufacturerId has no place in the image and
// stays empty.
FT_STATUS DecodeEeprom(ftdi_context *ftdi, FT_PROGRAM_DATA &data);

// Writes `data` into the EEPROM. The bridge's other settings (channel mode
// such as 245 FIFO, CBUS pins, drive strength) are kept from the present
// image; only a blank or unreadable EEPROM starts from the chip's defaults.
// The bridge shows the new strings and ids after it is plugged in again.
FT_STATUS ProgramEeprom(ftdi_context *ftdi, const FT_PROGRAM_DATA &data);

}  // namespace velmo::usb
