// One open interface of a real bridge, driven through its own libftdi
// context. Bulk data moves through libusb directly, so that a transfer cut
// short by a time-out still counts the bytes it moved.
#pragma once

#include "hub/backend.h"
#include "usb/bulk_transfer.h"

#include <string>
#include <vector>

struct ftdi_context;

namespace velmo::usb {

class OpenBridges;

class UsbDevice final : public hub::OpenDevice {
public:
    // Takes an ftdi context whose device is open and configured, and the
    // interface's entry in `open`, given back on close.
    UsbDevice(ftdi_context *ftdi, uint64_t key, std::string serial, OpenBridges &open);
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
    // False while the bridge is unplugged: after a failed call, the next call
    // opens the bridge again when it is back in its place.
    bool Usable();
    // Runs `call` on the open bridge. A call that finds the device behind
    // the handle gone, having moved no byte (`moved`, where it counts
    // bytes), runs once more on the bridge opened again when the same
    // bridge is back: a replug gives it a new device number, on which the
    // old handle never works again.
    template <typename Call>
    FT_STATUS Carry(Call call, const uint32_t *moved = nullptr);
    FT_STATUS ReadOpen(uint8_t *buffer, uint32_t bytes, uint32_t &done);
    FT_STATUS WriteOpen(const uint8_t *buffer, uint32_t bytes, uint32_t &done);
    // The status of a failed call: FT_IO_ERROR when the bridge has gone.
    FT_STATUS Failed(FT_STATUS status);
    // False once the bridge behind the handle has been unplugged.
    bool HandleAlive();
    // One bulk IN transfer into m_received; a libusb result.
    int ReceiveTransfer(int timeoutMs);

    ftdi_context *m_ftdi;  // null while unplugged
    const uint64_t m_key;
    const std::string m_serial;
    OpenBridges &m_open;
    bool m_broken = false;
    uint32_t m_readMs;
    uint32_t m_writeMs;
    // Bytes that came from the bridge and were not read yet, from m_head on.
    std::vector<uint8_t> m_received;
    size_t m_head = 0;
    BulkTransfer m_transfer;  // each bulk transfer, in or out
};

}  // namespace velmo::usb
