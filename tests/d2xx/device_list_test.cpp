// The device list, opening and closing, and calls on handles that are not
// open. No USB bridge is attached on a test machine, so the list holds the
// virtual controllers alone.
#include "velmo_d2xx.h"
#include "velmo_virtual.h"

#include <gtest/gtest.h>

#include <cstring>
#include <set>
#include <string>

namespace d2xx_test {
namespace {

namespace vc = velmo::vc;

// FT_ListDevices and FT_OpenEx take an index or a location in a pointer argument; the number
// itself is passed, and nothing is pointed to.
PVOID Index(uintptr_t i) { return reinterpret_cast<PVOID>(i); }

// Each test starts with two controllers: the default one at index 0 and `second` at index 1, with
// a description, serial number and location of its own. ResetAll on both sides keeps handles and
// added controllers from leaking into the next test.
class DeviceListTest : public ::testing::Test {
protected:
    void SetUp() override {
        vc::ResetAll();
        second = vc::AddController({"Second Controller", "VV000002", 0x0202});
    }
    void TearDown() override { vc::ResetAll(); }

    DWORD Count() {
        // Starts at a count no test expects, so a call that leaves it unwritten shows up.
        DWORD n = 99;
        EXPECT_EQ(FT_ListDevices(&n, nullptr, FT_LIST_NUMBER_ONLY), FT_OK);
        return n;
    }
    std::string ByIndex(DWORD i, DWORD what) {
        char text[FT_STRING_MAX];
        // With no zero byte in the buffer beforehand, the terminator that std::string relies on
        // has to come from the call.
        std::memset(text, 'x', sizeof text);
        const FT_STATUS s = FT_ListDevices(Index(i), text, FT_LIST_BY_INDEX | what);
        // A failure comes back as text, such as "status 2", so callers can compare it like a name.
        return s == FT_OK ? std::string(text) : "status " + std::to_string(s);
    }

    vc::DeviceId second = vc::kNoDevice;
};

TEST_F(DeviceListTest, OutOfTheBoxThereIsOneVirtualController) {
    // Drops the second controller that SetUp added.
    vc::ResetAll();
    EXPECT_EQ(Count(), 1u);
    EXPECT_EQ(ByIndex(0, FT_OPEN_BY_DESCRIPTION), "Velmo Virtual Controller");
    EXPECT_EQ(vc::Controllers().size(), 1u);
    EXPECT_EQ(vc::Controllers()[0], vc::DefaultController());
}

TEST_F(DeviceListTest, ListsByIndexInStableOrder) {
    EXPECT_EQ(Count(), 2u);
    EXPECT_EQ(ByIndex(0, FT_OPEN_BY_DESCRIPTION), "Velmo Virtual Controller");
    EXPECT_EQ(ByIndex(0, FT_OPEN_BY_SERIAL_NUMBER), "VV000001");
    EXPECT_EQ(ByIndex(1, FT_OPEN_BY_DESCRIPTION), "Second Controller");
    EXPECT_EQ(ByIndex(1, FT_OPEN_BY_SERIAL_NUMBER), "VV000002");
    // A location is written as a number into a DWORD, not as text, so ByIndex cannot fetch it.
    DWORD location = 0;
    EXPECT_EQ(FT_ListDevices(Index(1), &location, FT_LIST_BY_INDEX | FT_OPEN_BY_LOCATION), FT_OK);
    EXPECT_EQ(location, 0x0202u);
    // Two devices have indexes 0 and 1, so 2 is the first one past the end.
    EXPECT_EQ(ByIndex(2, FT_OPEN_BY_DESCRIPTION), "status 2");  // FT_DEVICE_NOT_FOUND
}

// The 100 characters are cut to FT_STRING_MAX - 1, which leaves room for the closing zero. The
// added controller follows the other two, at index 2.
TEST_F(DeviceListTest, LongDescriptionIsCutToTheLongestString) {
    vc::AddController({std::string(100, 'd'), "VV3", 3});
    EXPECT_EQ(ByIndex(2, FT_OPEN_BY_DESCRIPTION), std::string(FT_STRING_MAX - 1, 'd'));
}

TEST_F(DeviceListTest, ListAllFillsNoMoreBuffersThanTheCallerHas) {
    char a[FT_STRING_MAX] = {}, b[FT_STRING_MAX] = "untouched";
    // A null pointer ends the caller's array of buffers.
    char *two[] = {a, b, nullptr};
    DWORD n = 0;
    EXPECT_EQ(FT_ListDevices(two, &n, FT_LIST_ALL | FT_OPEN_BY_SERIAL_NUMBER), FT_OK);
    EXPECT_EQ(n, 2u);
    EXPECT_STREQ(a, "VV000001");
    EXPECT_STREQ(b, "VV000002");

    std::strcpy(b, "untouched");
    // The null now stands before b: the first description is filled in, b must keep its text, and
    // the count still reports both devices.
    char *one[] = {a, nullptr, b};
    EXPECT_EQ(FT_ListDevices(one, &n, FT_LIST_ALL | FT_OPEN_BY_DESCRIPTION), FT_OK);
    EXPECT_EQ(n, 2u);
    EXPECT_STREQ(a, "Velmo Virtual Controller");
    EXPECT_STREQ(b, "untouched");
}

TEST_F(DeviceListTest, BadFlagsAndPointersAreRefused) {
    char text[FT_STRING_MAX];
    DWORD n = 0;
    // Two kinds of refusal. Flags that name no list kind or two, no attribute or two, an unknown
    // bit, or locations for the whole list give FT_INVALID_ARGS. Valid flags with a null pointer
    // where a result belongs give FT_INVALID_PARAMETER.
    const struct {
        PVOID arg1, arg2;
        DWORD flags;
        FT_STATUS status;
    } cases[] = {
        {&n, nullptr, 0, FT_INVALID_ARGS},
        {&n, nullptr, FT_LIST_NUMBER_ONLY | FT_LIST_BY_INDEX, FT_INVALID_ARGS},
        {Index(0), text, FT_LIST_BY_INDEX, FT_INVALID_ARGS},
        {Index(0), text, FT_LIST_BY_INDEX | FT_OPEN_BY_DESCRIPTION | FT_OPEN_BY_SERIAL_NUMBER, FT_INVALID_ARGS},
        {Index(0), text, FT_LIST_BY_INDEX | FT_OPEN_BY_DESCRIPTION | 0x100, FT_INVALID_ARGS},
        {&n, &n, FT_LIST_ALL | FT_OPEN_BY_LOCATION, FT_INVALID_ARGS},
        {nullptr, nullptr, FT_LIST_NUMBER_ONLY, FT_INVALID_PARAMETER},
        {Index(0), nullptr, FT_LIST_BY_INDEX | FT_OPEN_BY_DESCRIPTION, FT_INVALID_PARAMETER},
    };
    for (const auto &c : cases) EXPECT_EQ(FT_ListDevices(c.arg1, c.arg2, c.flags), c.status) << std::hex << c.flags;
}

// Four ways to reach the same device, `second`. Each round closes its handle, or the next round's
// open would be refused.
TEST_F(DeviceListTest, OpensByIndexDescriptionSerialAndLocation) {
    char description[] = "Second Controller";
    char serial[] = "VV000002";
    const struct {
        const char *name;
        bool byIndex;
        PVOID arg;
        DWORD flags;
    } cases[] = {
        {"index", true, nullptr, 0},
        {"description", false, description, FT_OPEN_BY_DESCRIPTION},
        {"serial", false, serial, FT_OPEN_BY_SERIAL_NUMBER},
        {"location", false, Index(0x0202), FT_OPEN_BY_LOCATION},
    };
    for (const auto &c : cases) {
        FT_HANDLE h = nullptr;
        const FT_STATUS s = c.byIndex ? FT_Open(1, &h) : FT_OpenEx(c.arg, c.flags, &h);
        ASSERT_EQ(s, FT_OK) << c.name;
        ASSERT_NE(h, nullptr);
        // The log of `second` shows that this device was opened and not the default one, and by
        // which call.
        const auto log = vc::GetLog(second);
        ASSERT_FALSE(log.empty());
        EXPECT_EQ(log.back().call, c.byIndex ? vc::Call::Open : vc::Call::OpenEx) << c.name;
        EXPECT_EQ(log.back().handle, h);
        // Open once only.
        FT_HANDLE again = nullptr;
        // A device that is already open answers FT_DEVICE_NOT_OPENED, not FT_DEVICE_NOT_FOUND, and
        // the caller's handle stays null.
        EXPECT_EQ(c.byIndex ? FT_Open(1, &again) : FT_OpenEx(c.arg, c.flags, &again), FT_DEVICE_NOT_OPENED) << c.name;
        EXPECT_EQ(again, nullptr);
        EXPECT_EQ(FT_Close(h), FT_OK);
    }
}

TEST_F(DeviceListTest, NoMatchIsNotFound) {
    FT_HANDLE h = nullptr;
    char nobody[] = "Nobody";
    // Index 2 is one past the last device; -1 must not wrap round to a valid one.
    EXPECT_EQ(FT_Open(2, &h), FT_DEVICE_NOT_FOUND);
    EXPECT_EQ(FT_Open(-1, &h), FT_DEVICE_NOT_FOUND);
    EXPECT_EQ(FT_OpenEx(nobody, FT_OPEN_BY_DESCRIPTION, &h), FT_DEVICE_NOT_FOUND);
    EXPECT_EQ(FT_OpenEx(nobody, FT_OPEN_BY_SERIAL_NUMBER, &h), FT_DEVICE_NOT_FOUND);
    EXPECT_EQ(FT_OpenEx(Index(0x9999), FT_OPEN_BY_LOCATION, &h), FT_DEVICE_NOT_FOUND);
    // Here the arguments themselves are wrong, so the answer is not "not found": flags without an
    // attribute, a null name, and no place for the handle.
    EXPECT_EQ(FT_OpenEx(nobody, 0, &h), FT_INVALID_ARGS);
    EXPECT_EQ(FT_OpenEx(nullptr, FT_OPEN_BY_DESCRIPTION, &h), FT_INVALID_PARAMETER);
    EXPECT_EQ(FT_Open(0, nullptr), FT_INVALID_PARAMETER);
}

// The controller added with default settings has the same description as the default one. The
// first open takes one, the second passes over it and takes `third`. With both in use the answer
// is FT_DEVICE_NOT_OPENED, since matching devices do exist.
TEST_F(DeviceListTest, SameDescriptionOpensTheNextFreeOne) {
    char description[] = "Velmo Virtual Controller";
    const vc::DeviceId third = vc::AddController({});
    FT_HANDLE first = nullptr, next = nullptr, none = nullptr;
    ASSERT_EQ(FT_OpenEx(description, FT_OPEN_BY_DESCRIPTION, &first), FT_OK);
    ASSERT_EQ(FT_OpenEx(description, FT_OPEN_BY_DESCRIPTION, &next), FT_OK);
    EXPECT_EQ(vc::GetLog(third).back().handle, next);
    EXPECT_EQ(FT_OpenEx(description, FT_OPEN_BY_DESCRIPTION, &none), FT_DEVICE_NOT_OPENED);
}

TEST_F(DeviceListTest, EveryCallOnANullClosedOrUnknownHandleIsInvalid) {
    FT_HANDLE closed = nullptr;
    ASSERT_EQ(FT_Open(0, &closed), FT_OK);
    ASSERT_EQ(FT_Close(closed), FT_OK);
    int local = 0;
    // No handle, one that was valid once, the address of something else, and a bare number: each
    // must be recognised without being followed as a pointer.
    const FT_HANDLE handles[] = {nullptr, closed, &local, reinterpret_cast<FT_HANDLE>(uintptr_t(1))};
    // Calls that belong to no open device go to the stray log; it is emptied here so that the
    // counts below start from zero.
    vc::ClearStrayLog();
    for (FT_HANDLE h : handles) {
        uint8_t buffer[4] = {69, 136, 0, 0};
        DWORD done = 7;
        FT_PROGRAM_DATA data{};
        EXPECT_EQ(FT_Write(h, buffer, 3, &done), FT_INVALID_HANDLE);
        EXPECT_EQ(FT_Read(h, buffer, 2, &done), FT_INVALID_HANDLE);
        EXPECT_EQ(FT_Purge(h, FT_PURGE_RX | FT_PURGE_TX), FT_INVALID_HANDLE);
        EXPECT_EQ(FT_SetTimeouts(h, 100, 100), FT_INVALID_HANDLE);
        EXPECT_EQ(FT_ResetDevice(h), FT_INVALID_HANDLE);
        EXPECT_EQ(FT_EE_Read(h, &data), FT_INVALID_HANDLE);
        EXPECT_EQ(FT_EE_Program(h, &data), FT_INVALID_HANDLE);
        EXPECT_EQ(FT_Close(h), FT_INVALID_HANDLE);
        // Still 0, so no call wrote through the address it was given as a handle.
        EXPECT_EQ(local, 0);
    }
    const auto stray = vc::GetStrayLog();
    // Four handles with eight calls each make 32 entries. Entries 0 to 7 belong to the null
    // handle, so entry 8 is the first call on the closed one.
    ASSERT_EQ(stray.size(), 4u * 8u);
    EXPECT_EQ(stray[0].call, vc::Call::Write);
    EXPECT_EQ(stray[0].handle, nullptr);
    EXPECT_EQ(stray[0].arg1, 3u);
    EXPECT_EQ(stray[0].status, FT_INVALID_HANDLE);
    // arg1 keeps the 3 bytes asked for, but none was taken, so no data is logged.
    EXPECT_TRUE(stray[0].out.empty());
    EXPECT_EQ(stray[8].handle, closed);
    vc::ClearStrayLog();
    EXPECT_TRUE(vc::GetStrayLog().empty());
}

// More opens than the hub has slots for handles, so that every slot serves
// again: no handle value comes back, and none of the closed ones works.
TEST_F(DeviceListTest, AClosedHandleStaysRefusedOnceItsSlotServesOtherOpens) {
    constexpr int kOpens = 1100;
    std::set<FT_HANDLE> seen;
    FT_HANDLE first = nullptr;
    FT_HANDLE last = nullptr;
    for (int i = 0; i < kOpens; ++i) {
        ASSERT_EQ(FT_Open(0, &last), FT_OK);
        EXPECT_TRUE(seen.insert(last).second) << "open " << i << " gave a handle seen before";
        if (i == 0) first = last;
        if (i + 1 < kOpens) {
            ASSERT_EQ(FT_Close(last), FT_OK);
        }
    }
    uint8_t request[3] = {69, 136, 0};
    DWORD done = 0;
    EXPECT_EQ(FT_Write(first, request, 3, &done), FT_INVALID_HANDLE);
    EXPECT_EQ(FT_Close(first), FT_INVALID_HANDLE);
    EXPECT_EQ(FT_Write(last, request, 3, &done), FT_OK);
    EXPECT_EQ(FT_Close(last), FT_OK);
}

TEST_F(DeviceListTest, UnpluggedControllerVanishesAndItsHandleFailsUntilReplugged) {
    FT_HANDLE h = nullptr;
    ASSERT_EQ(FT_Open(1, &h), FT_OK);
    vc::Unplug(second);
    // The control API still counts an unplugged controller; only the FT_* list loses it.
    EXPECT_EQ(vc::Controllers().size(), 2u);
    DWORD n = 0;
    FT_ListDevices(&n, nullptr, FT_LIST_NUMBER_ONLY);
    EXPECT_EQ(n, 1u);
    uint8_t status[3] = {69, 136, 0};
    DWORD done = 9;
    EXPECT_EQ(FT_Write(h, status, 3, &done), FT_IO_ERROR);
    // The count is set to 0 on failure, not left at the 9 from before.
    EXPECT_EQ(done, 0u);
    EXPECT_EQ(FT_Read(h, status, 2, &done), FT_IO_ERROR);
    EXPECT_EQ(FT_Purge(h, FT_PURGE_RX), FT_IO_ERROR);
    FT_HANDLE other = nullptr;
    // While unplugged, index 1 does not exist, so this is "not found" although the old handle is
    // still open.
    EXPECT_EQ(FT_Open(1, &other), FT_DEVICE_NOT_FOUND);
    vc::Replug(second);
    EXPECT_EQ(FT_Open(1, &other), FT_DEVICE_NOT_OPENED) << "the old handle still holds it";
    // The same handle works again without being reopened.
    EXPECT_EQ(FT_Write(h, status, 3, &done), FT_OK);
    EXPECT_EQ(FT_Read(h, status, 2, &done), FT_OK);
    EXPECT_EQ(done, 2u);
    // Unplugged while open, then closed: the close still succeeds.
    vc::Unplug(second);
    EXPECT_EQ(FT_Close(h), FT_OK);
    vc::Replug(second);
    // Opening succeeds only if the close during the unplugged time really released the device.
    EXPECT_EQ(FT_Open(1, &h), FT_OK);
}

// Unlike unplugging, removal takes the controller out of the control API as well, along with its
// log. The handle itself stays known until it is closed: the first close succeeds, the second
// finds nothing.
TEST_F(DeviceListTest, RemovedControllerFailsItsHandleThenTheHandleIsGone) {
    FT_HANDLE h = nullptr;
    ASSERT_EQ(FT_Open(1, &h), FT_OK);
    vc::RemoveController(second);
    EXPECT_EQ(vc::Controllers().size(), 1u);
    uint8_t status[3] = {69, 136, 0};
    DWORD done = 0;
    EXPECT_EQ(FT_Write(h, status, 3, &done), FT_IO_ERROR);
    EXPECT_TRUE(vc::GetLog(second).empty());
    EXPECT_EQ(FT_Close(h), FT_OK);
    EXPECT_EQ(FT_Close(h), FT_INVALID_HANDLE);
}

TEST_F(DeviceListTest, RemovingAControllerBeforeOthersKeepsThem) {
    const vc::DeviceId third = vc::AddController({"Third Controller", "VV000003", 0x0203});
    vc::RemoveController(vc::DefaultController());
    EXPECT_EQ(vc::Controllers(), (std::vector<vc::DeviceId>{second, third}));
    EXPECT_EQ(ByIndex(0, FT_OPEN_BY_SERIAL_NUMBER), "VV000002");
    EXPECT_EQ(ByIndex(1, FT_OPEN_BY_SERIAL_NUMBER), "VV000003");
    FT_HANDLE h = nullptr;
    ASSERT_EQ(FT_Open(1, &h), FT_OK);
    EXPECT_EQ(FT_Close(h), FT_OK);
}

TEST_F(DeviceListTest, ResetAllClosesEveryHandle) {
    FT_HANDLE h = nullptr;
    ASSERT_EQ(FT_Open(0, &h), FT_OK);
    vc::ResetAll();
    // The old handle is unknown after the reset, and the default controller can be opened again at
    // once.
    EXPECT_EQ(FT_Close(h), FT_INVALID_HANDLE);
    EXPECT_EQ(FT_Open(0, &h), FT_OK);
}

// The record is read first and then altered, so the signatures that programming checks are already
// right. The new names show in the list at once, while the handle is still open and without
// replugging.
TEST_F(DeviceListTest, ProgrammedDescriptionAndSerialShowInTheList) {
    FT_HANDLE h = nullptr;
    ASSERT_EQ(FT_Open(1, &h), FT_OK);
    FT_PROGRAM_DATA data{};
    ASSERT_EQ(FT_EE_Read(h, &data), FT_OK);
    EXPECT_EQ(data.Signature1, 0u);
    EXPECT_EQ(data.Signature2, 0xFFFFFFFFu);
    EXPECT_STREQ(data.Description, "Second Controller");
    EXPECT_STREQ(data.SerialNumber, "VV000002");
    std::strcpy(data.Description, "Renamed");
    std::strcpy(data.SerialNumber, "R1");
    data.MaxPower = 250;
    ASSERT_EQ(FT_EE_Program(h, &data), FT_OK);
    EXPECT_EQ(ByIndex(1, FT_OPEN_BY_DESCRIPTION), "Renamed");
    EXPECT_EQ(ByIndex(1, FT_OPEN_BY_SERIAL_NUMBER), "R1");
    // A fresh record, so the 250 must come from the device and not from the caller's own copy.
    FT_PROGRAM_DATA back{};
    ASSERT_EQ(FT_EE_Read(h, &back), FT_OK);
    EXPECT_EQ(back.MaxPower, 250);

    // A record whose strings run off their arrays, or with wrong
    // signatures, is refused and changes nothing.
    FT_PROGRAM_DATA bad = back;
    std::memset(bad.SerialNumber, 'S', sizeof bad.SerialNumber);
    EXPECT_EQ(FT_EE_Program(h, &bad), FT_INVALID_PARAMETER);
    // Starts again from the good record, so that the signature is the one thing wrong with it.
    bad = back;
    bad.Signature2 = 0;
    EXPECT_EQ(FT_EE_Program(h, &bad), FT_INVALID_PARAMETER);
    EXPECT_EQ(FT_EE_Program(h, nullptr), FT_INVALID_PARAMETER);
    EXPECT_EQ(FT_EE_Read(h, nullptr), FT_INVALID_PARAMETER);
    // The serial number from before the refused records is still there.
    EXPECT_EQ(ByIndex(1, FT_OPEN_BY_SERIAL_NUMBER), "R1");
    FT_Close(h);
}

}  // namespace
}  // namespace d2xx_test
