/*
 * Derives a key, a location and a readable text from a bridge's place. With depth 0 the device
 * number stands in for the ports in the key and the text, and the location is mixed from that key.
 */
#include "usb/bridge_address.h"

namespace velmo::usb {

uint64_t BridgeKey(const BridgeAddress &address) {
    uint64_t key = uint64_t{address.bus} << 56;
    // Bus 3, ports 2.1, interface 1 gives 0x0302010000000001; a sixth port lands in bits 8 to 15,
    // just above the interface.
    for (int i = 0; i < address.depth && i < kMaxPortDepth; ++i) key |= uint64_t{address.ports[i]} << (48 - 8 * i);
    if (address.depth == 0) key |= uint64_t{address.number} << 8;
    return key | address.interface;
}

uint32_t BridgeLocation(const BridgeAddress &address) {
    uint8_t digits[2 + kMaxPortDepth];
    int count = 0;
    digits[count++] = address.bus;
    for (int i = 0; i < address.depth && i < kMaxPortDepth; ++i) digits[count++] = address.ports[i];
    if (address.interfaces > 1) digits[count++] = static_cast<uint8_t>(address.interface + 1);

    // Bus, six ports and the interface make at most the eight digits there are.
    bool fits = address.depth > 0;
    uint32_t location = 0;
    for (int i = 0; i < count && fits; ++i) {
        // Port 16 needs more than one hex digit and ends the loop, so the partial location is
        // dropped.
        fits = digits[i] <= 0xF;
        location = location << 4 | digits[i];
    }
    if (fits) return location;

    // The shift leaves the product's upper 31 bits, and bit 31 is then set.
    uint64_t mixed = BridgeKey(address) * 0x9E3779B97F4A7C15u;
    return 0x80000000u | static_cast<uint32_t>(mixed >> 33);
}

std::string BridgePlace(const BridgeAddress &address) {
    std::string place = "bus " + std::to_string(address.bus);
    if (address.depth == 0) return place + " device " + std::to_string(address.number);
    place += " port ";
    for (int i = 0; i < address.depth && i < kMaxPortDepth; ++i)
        place += (i > 0 ? "." : "") + std::to_string(address.ports[i]);
    if (address.interfaces > 1) place += std::string(" interface ") + char('A' + address.interface);
    return place;
}

}  // namespace velmo::usb
