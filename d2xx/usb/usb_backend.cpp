// The real bridges: FTDI USB-to-FIFO and USB-to-serial bridges found
// through libusb and driven through libftdi1, one listed device per bridge
// interface.
#include "usb/usb_backend.h"
#include "usb/bridge_address.h"
#include "usb/ftdi_status.h"
#include "usb/usb_device.h"
#include "usb/usb_timeouts.h"

#include <ftdi.h>
#include <libusb.h>

#include <algorithm>

namespace velmo::usb {
namespace {

constexpr uint16_t kFtdiVendorId = 0x0403;

struct BridgeModel {
    uint16_t productId;
    uint8_t interfaces;
};

constexpr BridgeModel kBridgeModels[] = {
    {0x6001, 1},  // FT232AM/BM/R, FT245BM/R
    {0x6010, 2},  // FT2232C/D/H
    {0x6011, 4},  // FT4232H
    {0x6014, 1},  // FT232H
    {0x6015, 1},  // FT-X series
};

// The place of `device` (interface 0), or false when it is no bridge of ours.
bool FindBridge(libusb_device *device, BridgeAddress &address, libusb_device_descriptor &descriptor) {
    if (libusb_get_device_descriptor(device, &descriptor) < 0 || descriptor.idVendor != kFtdiVendorId) return false;
    const auto model = std::find_if(std::begin(kBridgeModels), std::end(kBridgeModels),
                                    [&](const BridgeModel &m) { return m.productId == descriptor.idProduct; });
    if (model == std::end(kBridgeModels)) return false;
    // Fails for a path deeper than USB allows (LIBUSB_ERROR_OVERFLOW).
    const int depth = libusb_get_port_numbers(device, address.ports, kMaxPortDepth);
    if (depth <= 0) return false;
    address.bus = libusb_get_bus_number(device);
    address.depth = depth;
    address.interface = 0;
    address.interfaces = model->interfaces;
    return true;
}

std::string StringDescriptor(libusb_device_handle *handle, uint8_t index) {
    unsigned char text[256];
    const int length = index == 0 ? 0 : libusb_get_string_descriptor_ascii(handle, index, text, sizeof text);
    return length > 0 ? std::string(reinterpret_cast<char *>(text), static_cast<size_t>(length)) : std::string();
}

// Each interface of a bridge with several is named like its string
// descriptors with its letter: "Dual RS232-HS A", serial "FT5ZQ1X4A".
std::string InterfaceName(std::string name, const BridgeAddress &address, const char *separator) {
    constexpr size_t kLongest = FT_STRING_MAX - 1;
    if (address.interfaces == 1 || name.empty()) {
        name.resize(std::min(name.size(), kLongest));
        return name;
    }
    const std::string suffix = separator + std::string(1, static_cast<char>('A' + address.interface));
    name.resize(std::min(name.size(), kLongest - suffix.size()));
    return name + suffix;
}

// Opens interface `address.interface` of `device` in `ftdi` and sets it up
// for short replies and the bridge's own FIFO or serial mode.
FT_STATUS OpenInterface(ftdi_context *ftdi, libusb_device *device, const BridgeAddress &address) {
    int rc = ftdi_set_interface(ftdi, static_cast<ftdi_interface>(INTERFACE_A + address.interface));
    if (rc >= 0) rc = ftdi_usb_open_dev(ftdi, device);
    if (rc < 0) return FtdiStatus(FtdiCall::Open, rc);

    ftdi->usb_read_timeout = kUsbReadTransferMs;
    ftdi->usb_write_timeout = UsbWriteTimeout(kDefaultWriteMs);
    // The first chips have neither a latency timer nor bit modes. The bit
    // mode reset undoes any bit-bang or MPSSE mode another program left and
    // returns the bridge to the mode its EEPROM sets (245 FIFO or serial).
    // Synchronous FIFO would need the application to ask for it, which the
    // FT_* operations here cannot, so it is not offered.
    if (ftdi->type != TYPE_AM) {
        rc = ftdi_set_latency_timer(ftdi, kLatencyMs);
        if (rc >= 0) rc = ftdi_set_bitmode(ftdi, 0, BITMODE_RESET);
    }
    if (rc >= 0) rc = ftdi_tcioflush(ftdi);
    if (rc < 0) {
        ftdi_usb_close(ftdi);
        return FtdiStatus(FtdiCall::Configure, rc);
    }
    return FT_OK;
}

class BridgeBackend final : public hub::Backend {
public:
    BridgeBackend() = default;
    BridgeBackend(const BridgeBackend &) = delete;
    BridgeBackend &operator=(const BridgeBackend &) = delete;
    ~BridgeBackend() override {
        if (m_usb) libusb_exit(m_usb);
    }

    std::vector<hub::ListedDevice> Enumerate() override {
        std::vector<hub::ListedDevice> listed;
        libusb_device **devices = nullptr;
        const ssize_t count = Usb() ? libusb_get_device_list(m_usb, &devices) : -1;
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
            for (uint8_t interface = 0; interface < address.interfaces; ++interface) {
                address.interface = interface;
                listed.push_back({InterfaceName(product, address, " "), InterfaceName(serial, address, ""),
                                  BridgeLocation(address), BridgeKey(address)});
            }
        }
        if (count >= 0) libusb_free_device_list(devices, 1);
        std::sort(listed.begin(), listed.end(),
                  [](const hub::ListedDevice &a, const hub::ListedDevice &b) { return a.key < b.key; });
        return listed;
    }

    FT_STATUS Open(const hub::ListedDevice &wanted, hub::OpenDevice *&opened) override {
        opened = nullptr;
        // Each open interface has its own libftdi and libusb context and
        // needs nothing of the listing's after this call.
        ftdi_context *ftdi = ftdi_new();
        if (!ftdi) return FT_DEVICE_NOT_FOUND;
        libusb_device **devices = nullptr;
        const ssize_t count = libusb_get_device_list(ftdi->usb_ctx, &devices);
        libusb_device *device = nullptr;
        BridgeAddress address;
        for (ssize_t i = 0; i < count && !device; ++i) {
            libusb_device_descriptor descriptor;
            if (!FindBridge(devices[i], address, descriptor)) continue;
            for (uint8_t interface = 0; interface < address.interfaces && !device; ++interface) {
                address.interface = interface;
                if (BridgeKey(address) == wanted.key) device = devices[i];
            }
        }
        const FT_STATUS status = device ? OpenInterface(ftdi, device, address) : FT_STATUS{FT_DEVICE_NOT_FOUND};
        if (count >= 0) libusb_free_device_list(devices, 1);
        if (status != FT_OK) {
            ftdi_free(ftdi);
            return status;
        }
        opened = new UsbDevice(ftdi);
        return FT_OK;
    }

private:
    // libusb, started at the first listing; null while there is no USB
    // access (a container without /dev/bus/usb), tried again next time.
    libusb_context *Usb() {
        if (!m_usb && libusb_init(&m_usb) < 0) m_usb = nullptr;
        return m_usb;
    }

    libusb_context *m_usb = nullptr;
};

}  // namespace
}  // namespace velmo::usb

namespace velmo::usb {

hub::Backend &Bridges() {
    static BridgeBackend backend;
    return backend;
}

namespace {
const hub::Registration kRegistered(Bridges(), hub::list_order::kBridges);

}  // namespace
}  // namespace velmo::usb
