/*
 * Builds USB descriptors as raw bytes in wire order, each starting with its length and type, with
 * 16-bit values low byte first. A bridge or hub is put together by appending: the device
 * descriptor, then the configuration, then interfaces and endpoints. The string numbers 1 to 3 in
 * a bridge's device descriptor are those StringDescriptor answers; the hub names no strings.
 */
#include "usb_descriptors.h"

namespace velmo::usbemu {
namespace {

void Put16(std::vector<uint8_t> &to, uint16_t value) {
    to.push_back(static_cast<uint8_t>(value));
    to.push_back(static_cast<uint8_t>(value >> 8));
}

std::vector<uint8_t> Device(uint8_t deviceClass, uint16_t vendor, uint16_t product, uint16_t bcdDevice, bool strings) {
    std::vector<uint8_t> d = {18, 1};
    Put16(d, 0x0200);
    d.insert(d.end(), {deviceClass, 0, 0, 64});
    Put16(d, vendor);
    Put16(d, product);
    Put16(d, bcdDevice);
    d.insert(d.end(), {uint8_t(strings ? 1 : 0), uint8_t(strings ? 2 : 0), uint8_t(strings ? 3 : 0), 1});
    return d;
}

void Configuration(std::vector<uint8_t> &to, uint8_t interfaces, uint16_t totalLength) {
    to.insert(to.end(), {9, 2});
    Put16(to, totalLength);
    to.insert(to.end(), {interfaces, 1, 0, 0x80, 50});
}

void Endpoint(std::vector<uint8_t> &to, uint8_t address, uint8_t attributes, uint16_t packet) {
    to.insert(to.end(), {7, 5, address, attributes});
    Put16(to, packet);
    to.push_back(0);
}

}  // namespace

std::vector<uint8_t> BridgeDescriptors(const BridgeDescription &bridge) {
    std::vector<uint8_t> d = Device(0, 0x0403, bridge.productId, bridge.bcdDevice, true);
    const auto channels = static_cast<uint8_t>(bridge.channels);
    // The total counts the configuration and all that follows it: 9 + 1 * (9 + 14) = 32 bytes for
    // one channel, 55 for two.
    Configuration(d, channels, static_cast<uint16_t>(9 + channels * (9 + 2 * 7)));
    for (uint8_t i = 0; i < channels; ++i) {
        d.insert(d.end(), {9, 4, i, 0, 2, 0xFF, 0xFF, 0xFF, 2});
        // Channel 0 gets endpoints 0x81 and 0x02, channel 1 gets 0x83 and 0x04; the top bit marks
        // the IN direction.
        Endpoint(d, static_cast<uint8_t>(0x81 + 2 * i), 2, kMaxPacket);
        Endpoint(d, static_cast<uint8_t>(0x02 + 2 * i), 2, kMaxPacket);
    }
    return d;
}

std::vector<uint8_t> HubDescriptors() {
    std::vector<uint8_t> d = Device(9, 0x1d6b, 0x0002, 0x0515, false);
    Configuration(d, 1, 9 + 9 + 7);
    d.insert(d.end(), {9, 4, 0, 0, 1, 9, 0, 0, 0});
    Endpoint(d, 0x81, 3, 4);
    return d;
}

std::vector<uint8_t> StringDescriptor(const BridgeDescription &bridge, uint8_t index) {
    if (index == 0) return {4, 3, 0x09, 0x04};  // US English
    const std::string *text = index == 1 ? &bridge.manufacturer : index == 2 ? &bridge.product : &bridge.serial;
    if (index > 3) return {};
    // Each character takes two bytes, so a text of eight gives a length of 2 + 16 = 18.
    std::vector<uint8_t> d = {static_cast<uint8_t>(2 + 2 * text->size()), 3};
    for (char c : *text) Put16(d, static_cast<uint8_t>(c));
    return d;
}

}  // namespace velmo::usbemu
