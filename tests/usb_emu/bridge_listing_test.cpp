// Listing and opening emulated bridges: by index, serial number,
// description and location, both channels of a two-channel bridge, and a
// bus that changes between calls.
#include "bridge_fixture.h"

#include <cstring>

namespace velmo::usbemu {
namespace {

// What one line of the device list must show.
struct Listed {
    const char *description;
    const char *serial;
    DWORD location;
};

// An FT232H in root port 4 and an FT2232H behind a hub in root port 2, its
// port 1: listed in the order of their places.
class TwoBridges : public EmulatedBridge {
protected:
    // The base set-up comes first: it makes the testbed and clears the virtual controllers, which
    // would otherwise take places in the list. The single bridge is plugged in first and yet
    // listed last, so the order cannot be that of plugging.
    void SetUp() override {
        EmulatedBridge::SetUp();
        m_single = &Plug(Single());
        m_dual = &Plug(DualBridge("EMU2", {2, 1}));
    }
    // The bridge and channel that got the bytes written after opening.
    std::pair<Bridge *, int> WhoGot(const std::vector<uint8_t> &bytes) {
        // Stays at null and -1 when no channel has exactly these bytes. The search empties all
        // three queues, so nothing is carried over to the next call.
        std::pair<Bridge *, int> who{nullptr, -1};
        for (auto [bridge, channel] : {std::pair{m_single, 0}, {m_dual, 0}, {m_dual, 1}})
            if (bridge->TakeReceived(channel) == bytes) who = {bridge, channel};
        return who;
    }
    Bridge *m_single = nullptr;
    Bridge *m_dual = nullptr;
};

// In hex, a location is a leading 1, the port path and, on the dual bridge, the channel: 0x1211 is
// port 2, then port 1, channel A, while 0x14 is port 4 with no channel digit.
constexpr Listed kListed[] = {
    {"Dual Test Bridge A", "EMU2A", 0x1211},
    {"Dual Test Bridge B", "EMU2B", 0x1212},
    {"Test Bridge", "EMU00001", 0x14},
};

TEST_F(TwoBridges, ListsEachChannelWithItsNamesAndPlace) {
    ASSERT_EQ(Count(), 3u);
    for (DWORD i = 0; i < 3; ++i) {
        char description[FT_STRING_MAX] = {}, serial[FT_STRING_MAX] = {};
        DWORD location = 0;
        // FT_LIST_BY_INDEX takes the index itself in the pointer argument, not the address of one.
        const auto index = reinterpret_cast<PVOID>(uintptr_t{i});
        ASSERT_EQ(FT_ListDevices(index, description, FT_LIST_BY_INDEX | FT_OPEN_BY_DESCRIPTION), FT_OK);
        ASSERT_EQ(FT_ListDevices(index, serial, FT_LIST_BY_INDEX | FT_OPEN_BY_SERIAL_NUMBER), FT_OK);
        ASSERT_EQ(FT_ListDevices(index, &location, FT_LIST_BY_INDEX | FT_OPEN_BY_LOCATION), FT_OK);
        EXPECT_STREQ(description, kListed[i].description) << i;
        EXPECT_STREQ(serial, kListed[i].serial) << i;
        EXPECT_EQ(location, kListed[i].location) << i;
    }
    char a[FT_STRING_MAX], b[FT_STRING_MAX], c[FT_STRING_MAX];
    // FT_LIST_ALL wants one buffer for each device and a null pointer to end the array.
    char *buffers[] = {a, b, c, nullptr};
    DWORD count = 0;
    ASSERT_EQ(FT_ListDevices(buffers, &count, FT_LIST_ALL | FT_OPEN_BY_SERIAL_NUMBER), FT_OK);
    EXPECT_EQ(count, 3u);
    EXPECT_STREQ(c, "EMU00001");
}

struct OpenCase {
    const char *name;
    int index;         // FT_Open when >= 0
    DWORD flags;       // else FT_OpenEx with these flags
    const char *text;  // serial number or description
    DWORD location;
    int bridge;  // 0: the FT232H, 1: the FT2232H
    int channel;
};

// Indexes follow the list: 0 is channel A of the FT2232H and 2 is the FT232H. Several rows open
// the same channel in different ways.
const OpenCase kOpenCases[] = {
    {"index 0", 0, 0, nullptr, 0, 1, 0},
    {"index 2", 2, 0, nullptr, 0, 0, 0},
    {"serial of channel B", -1, FT_OPEN_BY_SERIAL_NUMBER, "EMU2B", 0, 1, 1},
    {"serial of the FT232H", -1, FT_OPEN_BY_SERIAL_NUMBER, "EMU00001", 0, 0, 0},
    {"description of channel A", -1, FT_OPEN_BY_DESCRIPTION, "Dual Test Bridge A", 0, 1, 0},
    {"description of the FT232H", -1, FT_OPEN_BY_DESCRIPTION, "Test Bridge", 0, 0, 0},
    {"location of channel B", -1, FT_OPEN_BY_LOCATION, nullptr, 0x1212, 1, 1},
    {"location of the FT232H", -1, FT_OPEN_BY_LOCATION, nullptr, 0x14, 0, 0},
};

TEST_F(TwoBridges, OpensTheChannelAskedFor) {
    for (const OpenCase &c : kOpenCases) {
        FT_HANDLE h = nullptr;
        FT_STATUS status;
        if (c.index >= 0)
            status = FT_Open(c.index, &h);
        else if (c.flags == FT_OPEN_BY_LOCATION)
            status = FT_OpenEx(reinterpret_cast<PVOID>(uintptr_t{c.location}), c.flags, &h);
        else
            status = FT_OpenEx(const_cast<char *>(c.text), c.flags, &h);
        ASSERT_EQ(status, FT_OK) << c.name;
        // The seed is the row's number, so each case writes bytes of its own (row 1 starts 1, 132,
        // 7) and cannot be matched by those of another row.
        const std::vector<uint8_t> marker = Pattern(5, static_cast<uint8_t>(&c - kOpenCases));
        DWORD done = 0;
        EXPECT_EQ(FT_Write(h, const_cast<uint8_t *>(marker.data()), 5, &done), FT_OK) << c.name;
        const auto [bridge, channel] = WhoGot(marker);
        EXPECT_EQ(bridge, c.bridge == 0 ? m_single : m_dual) << c.name;
        EXPECT_EQ(channel, c.channel) << c.name;
        // Closed within the loop because later rows open the same channels again.
        EXPECT_EQ(FT_Close(h), FT_OK) << c.name;
    }
}

TEST_F(TwoBridges, WhatIsNotThereIsNotFound) {
    FT_HANDLE h = nullptr;
    EXPECT_EQ(FT_Open(3, &h), FT_DEVICE_NOT_FOUND);
    // "EMU2" is the serial of the whole bridge, but the list holds its channels, so the name
    // without a letter matches nothing.
    EXPECT_EQ(FT_OpenEx(const_cast<char *>("EMU2"), FT_OPEN_BY_SERIAL_NUMBER, &h), FT_DEVICE_NOT_FOUND);
    EXPECT_EQ(FT_OpenEx(reinterpret_cast<PVOID>(uintptr_t{0x13}), FT_OPEN_BY_LOCATION, &h), FT_DEVICE_NOT_FOUND);
    EXPECT_EQ(h, nullptr);
}

TEST_F(TwoBridges, BothChannelsWorkAtOnce) {
    FT_HANDLE a = OpenSerial("EMU2A");
    FT_HANDLE b = OpenSerial("EMU2B");
    ASSERT_TRUE(a && b);
    // Counts claims on the bridge, one for each open channel.
    EXPECT_EQ(m_dual->Claimed(), 2);
    m_dual->SetEcho(0, true);
    m_dual->SetEcho(1, true);
    // Lengths and seeds differ so that swapped channels would show. 3000 bytes also need several
    // packets, since each one carries at most 510.
    const std::vector<uint8_t> toA = Pattern(3000, 1), toB = Pattern(2000, 2);
    DWORD done = 0;
    ASSERT_EQ(FT_Write(a, const_cast<uint8_t *>(toA.data()), 3000, &done), FT_OK);
    ASSERT_EQ(FT_Write(b, const_cast<uint8_t *>(toB.data()), 2000, &done), FT_OK);
    // B is read first although A was written first, so bytes of A that strayed into B's queue
    // would turn up here.
    EXPECT_EQ(ReadAll(b, 2000, 2000), toB);
    EXPECT_EQ(ReadAll(a, 3000, 3000), toA);
}

TEST_F(TwoBridges, AnOpenChannelIsNotOpenedTwice) {
    FT_HANDLE h = OpenSerial("EMU00001");
    ASSERT_NE(h, nullptr);
    FT_HANDLE again = nullptr;
    EXPECT_EQ(FT_OpenEx(const_cast<char *>("EMU00001"), FT_OPEN_BY_SERIAL_NUMBER, &again), FT_DEVICE_NOT_OPENED);
    // Index 2 is the same FT232H, so the refusal holds whichever way it is asked for.
    EXPECT_EQ(FT_Open(2, &again), FT_DEVICE_NOT_OPENED);
    EXPECT_EQ(again, nullptr);
    EXPECT_EQ(m_single->Claimed(), 1);
    ASSERT_EQ(FT_Close(h), FT_OK);
    // Takes the handle off the fixture's list, or TearDown would close it a second time.
    Closed(h);
    EXPECT_EQ(m_single->Claimed(), 0);
    EXPECT_NE(OpenSerial("EMU00001"), nullptr);
}

// Every listing sees the bus as it is at that moment.
TEST_F(EmulatedBridge, ABridgePluggedInLaterIsListed) {
    // Shows that the list starts out empty, so the 1 below is the new bridge alone.
    EXPECT_EQ(Count(), 0u);
    Plug(Single("LATE0001", {3}));
    EXPECT_EQ(Count(), 1u);
    EXPECT_NE(OpenSerial("LATE0001"), nullptr);
}

TEST_F(EmulatedBridge, ABridgeGoneWithoutAHotplugEventIsNotListed) {
    Bridge &b = Plug(Single("GONE0001", {5}));
    ASSERT_EQ(Count(), 1u);
    // `false` withholds the hotplug event, so the count can drop to 0 only if the listing looks at
    // the bus itself.
    Testbed().Unplug(b, false);
    EXPECT_EQ(Count(), 0u);
    Testbed().Replug(b);
    ASSERT_EQ(Count(), 1u);
    DWORD location = 0;
    ASSERT_EQ(FT_ListDevices(nullptr, &location, FT_LIST_BY_INDEX | FT_OPEN_BY_LOCATION), FT_OK);
    // Port 5 again: the bridge comes back under the location of its old place.
    EXPECT_EQ(location, 0x15u);
}

// libusb reads no port path for a bridge whose sysfs name has none; it is
// listed all the same, under a location marked as no place.
TEST_F(EmulatedBridge, ABridgeWithoutAPortPathIsListed) {
    Bridge &b = Plug(Single("NOPATH01", {}));
    ASSERT_EQ(Count(), 1u);
    DWORD location = 0;
    ASSERT_EQ(FT_ListDevices(nullptr, &location, FT_LIST_BY_INDEX | FT_OPEN_BY_LOCATION), FT_OK);
    // The top bit is the mark for no place; the locations made from a port path in these tests,
    // such as 0x14, leave it clear.
    EXPECT_NE(location & 0x80000000u, 0u);
    FT_HANDLE h = OpenSerial("NOPATH01");
    ASSERT_NE(h, nullptr);
    const std::vector<uint8_t> bytes = Pattern(7);
    DWORD done = 0;
    EXPECT_EQ(FT_Write(h, const_cast<uint8_t *>(bytes.data()), 7, &done), FT_OK);
    // Being listed is not enough: the bridge must also open and pass bytes on without a port path.
    EXPECT_EQ(b.TakeReceived(0), bytes);
}

}  // namespace
}  // namespace velmo::usbemu
