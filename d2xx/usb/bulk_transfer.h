// A bulk transfer of an open bridge, allocated once per opening and reused:
// libusb's synchronous call allocates a transfer at every call. Runs as that call
// does (submit, then handle the context's events until it completes), with
// the same time-out and the same results.
#pragma once

#include <cstdint>

struct libusb_context;
struct libusb_device_handle;
struct libusb_transfer;

namespace velmo::usb {

class BulkTransfer {
public:
    BulkTransfer() = default;
    ~BulkTransfer() { Release(); }
    BulkTransfer(const BulkTransfer &) = delete;
    BulkTransfer &operator=(const BulkTransfer &) = delete;

    // As libusb_bulk_transfer: a libusb result, and in `moved` the bytes
    // moved, also by a transfer that timed out.
    // `handle` is open in `context`, whose events only this transfer's
    // owner handles.
    int Run(libusb_context *context, libusb_device_handle *handle, unsigned char endpoint, uint8_t *data, int length,
            int &moved, unsigned timeoutMs);

    // Lets go of the transfer, made again by the next Run: a transfer that
    // ran keeps a reference to its device, so it goes before the device's
    // context ends.
    void Release();

private:
    libusb_transfer *m_transfer = nullptr;
    int m_completed = 0;
};

}  // namespace velmo::usb
