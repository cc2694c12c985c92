// One open interface of a real bridge, driven through its own libftdi
// context.
#pragma once

#include "hub/backend.h"

struct ftdi_context;

namespace velmo::usb {

class UsbDevice final : public hub::OpenDevice {
public:
    // Takes an ftdi context whose device is open and configured.
    explicit UsbDevice(ftdi_context *ftdi);
    ~UsbDevice() override;
    UsbDevice(const UsbDevice &) = delete;
    UsbDevice &operator=(const UsbDevice &) = delete;

    FT_STATUS Read(uint8_t *buffer, uint32_t bytes, uint32_t &done) override;
    FT_STATUS Write(const uint8_t *buffer, uint32_t bytes, uint32_t &done) override;
    FT_STATUS Purge(uint32_t mask) override;
    FT_STATUS SetTimeouts(uint32_t readMs, uint32_t writeMs) override;
    FT_STATUS ResetDevice() override;
    FT_STATUS EeRead(FT_PROGRAM_DATA &data) override;
    FT_STATUS EeProgram(const FT_PROGRAM_DATA &data) override;
    FT_STATUS Close() override;

private:
    ftdi_context *m_ftdi;
    bool m_open = true;
    uint32_t m_readMs;
};

}  // namespace velmo::usb
