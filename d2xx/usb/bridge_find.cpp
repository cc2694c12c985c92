/*
 * Recognises bridges by vendor and product id, fills in their place on the bus and builds the
 * names of their interfaces. FindBridge leaves the interface at 0, and callers count it up to
 * `interfaces`. InterfaceName then turns that number into the letter behind a string read by
 * StringDescriptor.
 */
#include "usb/bridge_find.h"

#include "velmo_d2xx.h"

#include <algorithm>
#include <iterator>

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

}  // namespace

bool FindBridge(libusb_device *device, BridgeAddress &address, libusb_device_descriptor &descriptor) {
    // `descriptor` may be overwritten even when the result is false, while `address` stays
    // untouched until a model matches.
    if (libusb_get_device_descriptor(device, &descriptor) < 0 || descriptor.idVendor != kFtdiVendorId) return false;
    const auto model = std::find_if(std::begin(kBridgeModels), std::end(kBridgeModels),
                                    [&](const BridgeModel &m) { return m.productId == descriptor.idProduct; });
    if (model == std::end(kBridgeModels)) return false;
    address = {};
    // 0 without a port path; LIBUSB_ERROR_OVERFLOW for one deeper than USB allows.
    const int depth = libusb_get_port_numbers(device, address.ports, kMaxPortDepth);
    address.bus = libusb_get_bus_number(device);
    // A negative error code becomes depth 0, which makes BridgeKey fall back to the device number.
    address.depth = std::max(depth, 0);
    if (depth <= 0) std::fill(std::begin(address.ports), std::end(address.ports), uint8_t{0});
    address.number = libusb_get_device_address(device);
    address.interfaces = model->interfaces;
    return true;
}

std::string StringDescriptor(libusb_device_handle *handle, uint8_t index) {
    unsigned char text[256];
    const int length = index == 0 ? 0 : libusb_get_string_descriptor_ascii(handle, index, text, sizeof text);
    return length > 0 ? std::string(reinterpret_cast<char *>(text), static_cast<size_t>(length)) : std::string();
}

std::string InterfaceName(std::string name, const BridgeAddress &address, const char *separator) {
    constexpr size_t kLongest = FT_STRING_MAX - 1;
    // An empty name stays empty instead of turning into a bare letter.
    if (address.interfaces == 1 || name.empty()) {
        name.resize(std::min(name.size(), kLongest));
        return name;
    }
    const std::string suffix = separator + std::string(1, static_cast<char>('A' + address.interface));
    // The name is cut before the suffix is added, so the letter survives: with " A" at most
    // FT_STRING_MAX - 3 characters of it remain.
    name.resize(std::min(name.size(), kLongest - suffix.size()));
    return name + suffix;
}

}  // namespace velmo::usb
