// The real bridges: FTDI USB-to-FIFO and USB-to-serial bridges found
// through libusb and driven through libftdi1, one listed device per bridge
// interface.
#include "usb/usb_backend.h"

#include "usb/bridge_find.h"
#include "usb/bridge_open.h"
#include "usb/open_bridges.h"
#include "usb/usb_device.h"

#include <libusb.h>

#include <algorithm>

namespace velmo::usb {
namespace {

class BridgeBackend final : public hub::Backend {
public:
    // Each listing asks a new libusb context, which scans the bus afresh: a
    // context kept from an earlier listing would still show bridges removed
    // without a hot-plug event (no udev daemon, as in containers) and miss
    // some added since.
    std::vector<hub::ListedDevice> Enumerate() override {
        std::vector<hub::ListedDevice> listed;
        libusb_context *usb = nullptr;
        if (libusb_init(&usb) < 0) return listed;  // no USB access (a container without /dev/bus/usb)
        libusb_device **devices = nullptr;
        const ssize_t count = libusb_get_device_list(usb, &devices);
        for (ssize_t i = 0; i < count; ++i) {
            BridgeAddress address;
            libusb_device_descriptor descriptor;
            if (!FindBridge(devices[i], address, descriptor)) continue;
            // A bridge we may not open (no access rights) is listed nameless.
            std::string product, serial;
            libusb_device_handle *handle = nullptr;
            if (libusb_open(devices[i], &handle) == 0) {
                product = StringDescriptor(handle, descriptor.iProduct);
                serial = StringDescriptor(handle, descriptor.iSerialNumber);
                libusb_close(handle);
            }
            for (address.interface = 0; address.interface < address.interfaces; ++address.interface)
                listed.push_back({InterfaceDescription(product, address), InterfaceSerial(serial, address),
                                  BridgeLocation(address), BridgeKey(address), false, BridgePlace(address)});
        }
        if (count >= 0) libusb_free_device_list(devices, 1);
        libusb_exit(usb);
        std::sort(listed.begin(), listed.end(),
                  [](const hub::ListedDevice &a, const hub::ListedDevice &b) { return a.key < b.key; });
        return listed;
    }

    const char *DeviceKind() const override { return "USB bridge"; }

    FT_STATUS Open(const hub::ListedDevice &wanted, hub::OpenDevice *&opened) override {
        opened = nullptr;
        if (!m_open.Take(wanted.key)) return FT_DEVICE_NOT_OPENED;
        ftdi_context *ftdi = nullptr;
        const FT_STATUS status = OpenBridge(wanted.key, wanted.serial, ftdi);
        if (status != FT_OK) {
            m_open.Give(wanted.key);
            return status;
        }
        opened = new UsbDevice(ftdi, wanted.key, wanted.serial, m_open);
        return FT_OK;
    }

private:
    OpenBridges m_open;
};

}  // namespace

hub::Backend &Bridges() {
    static BridgeBackend backend;
    return backend;
}

const hub::Registration kRegistered(Bridges(), hub::list_order::kBridges);

}  // namespace velmo::usb
