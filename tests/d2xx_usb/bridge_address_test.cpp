/*
 * Checks three views of where a bridge is plugged in: a 32-bit location, a readable place text and
 * a 64-bit key. Place builds the addresses, and each test compares the results with worked values
 * or collects them in a set to prove they differ. The location has one hex digit per part and sets
 * its top bit when a place does not fit; the key gives each part a whole byte.
 */
#include "usb/bridge_address.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <set>

namespace velmo::usb {
namespace {

// Each port is appended at depth, which ends as the port count; the device number keeps its
// default.
BridgeAddress Place(uint8_t bus, std::initializer_list<uint8_t> ports, uint8_t interface = 0, uint8_t interfaces = 1) {
    BridgeAddress address;
    address.bus = bus;
    for (uint8_t port : ports) address.ports[address.depth++] = port;
    address.interface = interface;
    address.interfaces = interfaces;
    return address;
}

struct LocationCase {
    const char *name;
    BridgeAddress address;
    uint32_t location;
};

// Digits run bus, ports, then interface + 1 if the bridge has several interfaces: bus 3, ports 2
// and 1, interface 1 of 2 gives 0x3212.
TEST(BridgeLocation, WritesThePlaceAsHexDigits) {
    const LocationCase cases[] = {
        {"root hub port", Place(1, {4}), 0x14},
        {"behind a hub, channel B of two", Place(3, {2, 1}, 1, 2), 0x3212},
        {"channel D of four", Place(1, {4}, 3, 4), 0x144},
        {"seven digits", Place(15, {15, 15, 15, 15, 15, 15}), 0xFFFFFFF},
        {"eight digits with the channel", Place(2, {1, 2, 3, 4, 5, 6}, 0, 2), 0x21234561},
    };
    for (const LocationCase &c : cases) EXPECT_EQ(BridgeLocation(c.address), c.location) << c.name;
}

TEST(BridgePlace, SaysBusPortsAndInterfaceAsTheListShowsThem) {
    // With no ports the text falls back to the device number.
    BridgeAddress numbered;
    numbered.bus = 2;
    numbered.number = 7;
    const struct {
        const char *name;
        BridgeAddress address;
        const char *place;
    } cases[] = {
        {"root hub port", Place(1, {4}), "bus 1 port 4"},
        {"behind a hub, channel B of two", Place(3, {2, 1}, 1, 2), "bus 3 port 2.1 interface B"},
        {"a port above 15", Place(1, {17}), "bus 1 port 17"},
        {"no port path", numbered, "bus 2 device 7"},
    };
    for (const auto &c : cases) EXPECT_EQ(BridgePlace(c.address), c.place) << c.name;
}

TEST(BridgeLocation, PlacesThatDoNotFitAreMarkedAndStayApart) {
    const BridgeAddress highPort = Place(1, {17});
    const BridgeAddress otherHighPort = Place(1, {18});
    const BridgeAddress highBus = Place(16, {1});
    const BridgeAddress highChannelPort = Place(1, {16}, 1, 2);
    std::set<uint32_t> seen;
    // Ports 17, 18 and 16 and bus 16 each exceed one hex digit.
    for (const BridgeAddress &address : {highPort, otherHighPort, highBus, highChannelPort}) {
        const uint32_t location = BridgeLocation(address);
        EXPECT_NE(location & 0x80000000u, 0u);
        EXPECT_TRUE(seen.insert(location).second);
        EXPECT_EQ(BridgeLocation(address), location);
    }
}

// Without a port path the device number tells bridges apart, and the
// location says it is no place.
TEST(BridgeKey, KeysABridgeWithoutAPortPathByItsDeviceNumber) {
    BridgeAddress first = Place(1, {}), second = Place(1, {});
    first.number = 5;
    second.number = 6;
    const BridgeAddress inPort5 = Place(1, {5});
    // Bus 1 fills the top byte and number 5 the last port byte, so port 5, stored in the first
    // port byte, cannot collide.
    EXPECT_EQ(BridgeKey(first), 0x0100000000000500u);
    EXPECT_NE(BridgeKey(first), BridgeKey(second));
    EXPECT_NE(BridgeKey(first), BridgeKey(inPort5));
    EXPECT_NE(BridgeLocation(first) & 0x80000000u, 0u);
    EXPECT_NE(BridgeLocation(first), BridgeLocation(second));
}

TEST(BridgeKey, TellsApartEveryPortPathAndInterface) {
    const BridgeAddress places[] = {
        Place(1, {1}),
        Place(1, {1, 1}),
        Place(1, {1}, 1, 2),
        Place(1, {1, 1}, 1, 2),
        Place(2, {1}),
        Place(1, {2}),
        Place(1, {255, 255, 255, 255, 255, 255}, 3, 4),
    };
    std::set<uint64_t> keys;
    for (const BridgeAddress &place : places) EXPECT_TRUE(keys.insert(BridgeKey(place)).second);
    // Bytes from the top: bus 3, ports 2 and 1, four unused port bytes, then interface 1, counted
    // from zero unlike in the location.
    EXPECT_EQ(BridgeKey(Place(3, {2, 1}, 1, 2)), 0x0302010000000001u);
}

}  // namespace
}  // namespace velmo::usb
