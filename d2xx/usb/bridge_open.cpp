#include "usb/bridge_open.h"

#include "usb/bridge_find.h"
#include "usb/ftdi_status.h"
#include "usb/usb_timeouts.h"

#include <ftdi.h>
#include <libusb.h>

namespace velmo::usb {
namespace {

// Opens interface `address.interface` of `device` in `ftdi`.
FT_STATUS OpenInterface(ftdi_context *ftdi, libusb_device *device, const BridgeAddress &address,
                        const libusb_device_descriptor &descriptor, const std::string &serial) {
    int rc = ftdi_set_interface(ftdi, static_cast<ftdi_interface>(INTERFACE_A + address.interface));
    if (rc >= 0) rc = ftdi_usb_open_dev(ftdi, device);
    if (rc < 0) return FtdiStatus(FtdiCall::Open, rc);
    // Another bridge may have been plugged into the place since it was listed.
    if (!serial.empty() &&
        InterfaceSerial(StringDescriptor(ftdi->usb_dev, descriptor.iSerialNumber), address) != serial) {
        ftdi_usb_close(ftdi);
        return FT_DEVICE_NOT_FOUND;
    }
    const FT_STATUS status = ConfigureBridge(ftdi);
    if (status != FT_OK) ftdi_usb_close(ftdi);
    return status;
}

}  // namespace

FT_STATUS ConfigureBridge(ftdi_context *ftdi) {
    ftdi->usb_read_timeout = kUsbReadTransferMs;
    ftdi->usb_write_timeout = UsbWriteTimeout(kDefaultWriteMs);
    // The first chips have neither a latency timer nor bit modes. The bit
    // mode reset undoes any bit-bang or MPSSE mode another program left and
    // returns the bridge to the mode its EEPROM sets (245 FIFO or serial).
    // Synchronous FIFO would need the application to ask for it, which the
    // FT_* operations here cannot, so it is not offered.
    int rc = 0;
    if (ftdi->type != TYPE_AM) {
        rc = ftdi_set_latency_timer(ftdi, kLatencyMs);
        if (rc >= 0) rc = ftdi_set_bitmode(ftdi, 0, BITMODE_RESET);
    }
    if (rc >= 0) rc = ftdi_tcioflush(ftdi);
    return FtdiStatus(FtdiCall::Configure, rc);
}

FT_STATUS OpenBridge(uint64_t key, const std::string &serial, ftdi_context *&opened) {
    opened = nullptr;
    // Each open interface has its own libftdi and libusb context and needs
    // nothing of the listing's.
    ftdi_context *ftdi = ftdi_new();
    if (!ftdi) return FT_INSUFFICIENT_RESOURCES;
    libusb_device **devices = nullptr;
    const ssize_t count = libusb_get_device_list(ftdi->usb_ctx, &devices);
    FT_STATUS status = FT_DEVICE_NOT_FOUND;
    for (ssize_t i = 0; i < count && status == FT_DEVICE_NOT_FOUND; ++i) {
        BridgeAddress address;
        libusb_device_descriptor descriptor;
        if (!FindBridge(devices[i], address, descriptor)) continue;
        for (address.interface = 0; address.interface < address.interfaces; ++address.interface) {
            if (BridgeKey(address) != key) continue;
            status = OpenInterface(ftdi, devices[i], address, descriptor, serial);
            break;
        }
    }
    if (count >= 0) libusb_free_device_list(devices, 1);
    if (status != FT_OK) {
        ftdi_free(ftdi);
        return status;
    }
    opened = ftdi;
    return FT_OK;
}

}  // namespace velmo::usb
