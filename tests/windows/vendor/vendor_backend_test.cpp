// The d2xx layer over the bridge vendor's driver, played by the stand-in
// ftd2xx.dll that this test puts on the DLL search path: its bridges are
// listed before the virtual controllers, calls reach it unchanged, and the
// EEPROM record is translated both ways. The stand-in records what it was
// given.
#define WIN32_LEAN_AND_MEAN
#include <windows.h>

#include "standin_ftd2xx.h"
#include "velmo_d2xx.h"
#include "velmo_virtual.h"
#include "velmodll.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace velmo::test {
namespace {

// The stand-in sits in a folder of its own beside the programs' folder, so
// that no other test program finds it.
bool AddStandinFolder() {
    wchar_t path[MAX_PATH];
    const DWORD length = GetModuleFileNameW(nullptr, path, MAX_PATH);
    // A length equal to MAX_PATH means the path was truncated, and a folder derived from it would
    // be wrong.
    if (length == 0 || length == MAX_PATH) return false;
    std::wstring folder(path, length);
    // The first cut removes the program's name, the second its folder but keeps the separator:
    // C:\\b\\tests\\x.exe becomes C:\\b\\tests, then C:\\b\\, and finally C:\\b\\vendor_standin.
    folder.resize(folder.find_last_of(L"\\/"));
    folder.resize(folder.find_last_of(L"\\/") + 1);
    folder += L"vendor_standin";
    return AddDllDirectory(folder.c_str()) != nullptr;
}
// Initialized before main runs the tests, because the folder must be on the search path before the
// first d2xx call loads the driver. SetUp checks the result, since an assertion cannot be made
// here.
const bool kStandinFolderAdded = AddStandinFolder();

// Returns the State inside the loaded DLL, so writes through the reference take effect on the
// driver's next call. It can be used in the middle of a test because the listing it makes is not
// logged.
standin::State &Standin() {
    DWORD count = 0;
    FT_ListDevices(&count, nullptr, FT_LIST_NUMBER_ONLY);  // loads the driver
    const HMODULE module = GetModuleHandleA("ftd2xx.dll");
    EXPECT_NE(module, nullptr) << "the d2xx layer did not load ftd2xx.dll";
    const auto entry =
        reinterpret_cast<standin::StateEntry>(reinterpret_cast<void *>(GetProcAddress(module, "Standin_State")));
    return *entry();
}

// The EEPROM strings start out equal to the listed description and serial, and blank stays false
// from the zero initialization. The arguments are copied unchecked: a serial may have at most 15
// characters, a description 63.
standin::Bridge MakeBridge(const char *description, const char *serial, DWORD location) {
    standin::Bridge b{};
    std::strcpy(b.description, description);
    std::strcpy(b.serial, serial);
    b.location = location;
    b.vendorId = 0x0403;
    b.productId = 0x6014;
    std::strcpy(b.manufacturer, "Velmo");
    std::strcpy(b.manufacturerId, "VM");
    std::strcpy(b.eeDescription, description);
    std::strcpy(b.eeSerial, serial);
    b.maxPower = 90;
    b.pnp = 1;
    b.selfPowered = 0;
    b.remoteWakeup = 1;
    return b;
}

class VendorBackendTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(kStandinFolderAdded);
        vc::ResetAll();
        vc::DefaultController();
        standin::State &s = Standin();
        // Clears calls, reply bytes and any unused failNext left by the previous test.
        s = {};
        s.bridges = 2;
        s.bridge[0] = MakeBridge("Velmo Bridge A", "VS000001", 0x14);
        s.bridge[1] = MakeBridge("Velmo Bridge B", "VS000002", 0x3212);
    }
    void TearDown() override {
        if (m_handle) FT_Close(m_handle);
    }

    // Opens bridge B by description and forgets the calls so far.
    void OpenB() {
        char description[] = "Velmo Bridge B";
        ASSERT_EQ(FT_OpenEx(description, FT_OPEN_BY_DESCRIPTION, &m_handle), FT_OK);
        // Drops the open's own line, so that Calls() in a test begins with the first call after
        // it.
        Standin().calls = 0;
    }

    // Copies the lines out, so a result stays valid after the log is reset.
    std::vector<std::string> Calls() {
        const standin::State &s = Standin();
        return std::vector<std::string>(s.call, s.call + s.calls);
    }

    // Null means TearDown has nothing to close; a test that closes the handle itself must set this
    // back to null.
    FT_HANDLE m_handle = nullptr;
};

// The index is passed by value in the pointer argument, as FT_LIST_BY_INDEX expects. A failed
// listing is reported with its index and gives an empty string.
std::string Listed(DWORD index, DWORD flag) {
    char text[FT_STRING_MAX] = {};
    EXPECT_EQ(FT_ListDevices(reinterpret_cast<PVOID>(uintptr_t{index}), text, FT_LIST_BY_INDEX | flag), FT_OK)
        << "index " << index;
    return text;
}

TEST_F(VendorBackendTest, TheVendorsBridgesComeBeforeTheVirtualControllers) {
    DWORD count = 0;
    ASSERT_EQ(FT_ListDevices(&count, nullptr, FT_LIST_NUMBER_ONLY), FT_OK);
    // Two bridges from the driver plus one virtual controller, which therefore takes index 2.
    ASSERT_EQ(count, 3u);
    EXPECT_EQ(Listed(0, FT_OPEN_BY_DESCRIPTION), "Velmo Bridge A");
    EXPECT_EQ(Listed(1, FT_OPEN_BY_SERIAL_NUMBER), "VS000002");
    EXPECT_EQ(Listed(2, FT_OPEN_BY_SERIAL_NUMBER), "VV000001");
    DWORD location = 0;
    ASSERT_EQ(FT_ListDevices(reinterpret_cast<PVOID>(uintptr_t{1}), &location, FT_LIST_BY_INDEX | FT_OPEN_BY_LOCATION),
              FT_OK);
    EXPECT_EQ(location, 0x3212u);
}

TEST_F(VendorBackendTest, BridgeIsOpenedBySerialNumberWhateverTheHostAsksBy) {
    const struct {
        const char *name;
        DWORD flags;
        PVOID arg;
    } cases[] = {
        {"description", FT_OPEN_BY_DESCRIPTION, const_cast<char *>("Velmo Bridge B")},
        {"serial", FT_OPEN_BY_SERIAL_NUMBER, const_cast<char *>("VS000002")},
        {"location", FT_OPEN_BY_LOCATION, reinterpret_cast<PVOID>(uintptr_t{0x3212})},
    };
    for (const auto &c : cases) {
        // Each case is compared with a complete log, so lines of the previous case must go first.
        Standin().calls = 0;
        FT_HANDLE handle = nullptr;
        ASSERT_EQ(FT_OpenEx(c.arg, c.flags, &handle), FT_OK) << c.name;
        ASSERT_EQ(FT_Close(handle), FT_OK) << c.name;
        EXPECT_EQ(Calls(), (std::vector<std::string>{"FT_OpenEx 1 VS000002", "FT_Close #2"})) << c.name;
    }
}

TEST_F(VendorBackendTest, OpenRefusedByTheDriverGivesItsStatus) {
    const FT_STATUS statuses[] = {FT_DEVICE_NOT_OPENED, FT_DEVICE_NOT_FOUND, FT_IO_ERROR};
    for (const FT_STATUS status : statuses) {
        // Armed again in each round, since the matching open uses it up.
        Standin().failNext = status;
        char description[] = "Velmo Bridge B";
        FT_HANDLE handle = nullptr;
        EXPECT_EQ(FT_OpenEx(description, FT_OPEN_BY_DESCRIPTION, &handle), status) << "status " << status;
        EXPECT_EQ(handle, nullptr) << "status " << status;
    }
    // Through the library, with its result codes.
    Standin().failNext = FT_DEVICE_NOT_OPENED;
    char description[] = "Velmo Bridge B";
    FT_HANDLE handle = nullptr;
    // The same refusal seen one level up, where FT_DEVICE_NOT_OPENED becomes RC_NOT_OPENED.
    EXPECT_EQ(VELMO_OpenEx(description, FT_OPEN_BY_DESCRIPTION, &handle), RC_NOT_OPENED);
}

TEST_F(VendorBackendTest, CallsReachTheDriverUnchanged) {
    OpenB();
    uint8_t command[] = {0x45, 0x88, 0x00};
    DWORD written = 0;
    EXPECT_EQ(FT_Write(m_handle, command, 3, &written), FT_OK);
    EXPECT_EQ(written, 3u);
    standin::State &s = Standin();
    s.reply[0] = 0x34;
    s.reply[1] = 0x12;
    // Two bytes are ready but the read below asks for four, so a short read has to come back as
    // FT_OK with a count of 2.
    s.replyBytes = 2;
    uint8_t reply[4] = {};
    DWORD read = 0;
    EXPECT_EQ(FT_Read(m_handle, reply, 4, &read), FT_OK);
    EXPECT_EQ(read, 2u);
    EXPECT_EQ(reply[0], 0x34);
    EXPECT_EQ(reply[1], 0x12);
    EXPECT_EQ(FT_Purge(m_handle, FT_PURGE_RX | FT_PURGE_TX), FT_OK);
    EXPECT_EQ(FT_SetTimeouts(m_handle, 100, 200), FT_OK);
    EXPECT_EQ(FT_ResetDevice(m_handle), FT_OK);
    // Arguments show up as the driver saw them: the read is logged with the 4 requested, not the 2
    // delivered, and the purge mask 3 is both FT_PURGE flags combined.
    EXPECT_EQ(Calls(), (std::vector<std::string>{"FT_Write #2 45 88 00", "FT_Read #2 4", "FT_Purge #2 3",
                                                 "FT_SetTimeouts #2 100 200", "FT_ResetDevice #2"}));
}

TEST_F(VendorBackendTest, DriverStatusesComeBackUnchanged) {
    // Opening comes before arming, or the open would take the failure meant for the write.
    OpenB();
    const FT_STATUS statuses[] = {FT_IO_ERROR, FT_FAILED_TO_WRITE_DEVICE, FT_OTHER_ERROR};
    for (const FT_STATUS status : statuses) {
        Standin().failNext = status;
        uint8_t byte = 0x5A;
        DWORD written = 0;
        EXPECT_EQ(FT_Write(m_handle, &byte, 1, &written), status);
        // The write has already used up the status, so the reset needs its own.
        Standin().failNext = status;
        EXPECT_EQ(FT_ResetDevice(m_handle), status);
    }
}

TEST_F(VendorBackendTest, EepromReadTranslatesTheVendorsRecord) {
    OpenB();
    FT_PROGRAM_DATA data{};
    ASSERT_EQ(FT_EE_Read(m_handle, &data), FT_OK);
    // A version-0 record with both signatures went to the driver.
    EXPECT_EQ(Calls(), (std::vector<std::string>{"FT_EE_Read #2 0 ffffffff 0"}));
    EXPECT_EQ(data.VendorId, 0x0403);
    EXPECT_EQ(data.ProductId, 0x6014);
    EXPECT_STREQ(data.Manufacturer, "Velmo");
    EXPECT_STREQ(data.ManufacturerId, "VM");
    EXPECT_STREQ(data.Description, "Velmo Bridge B");
    EXPECT_STREQ(data.SerialNumber, "VS000002");
    EXPECT_EQ(data.MaxPower, 90);
    EXPECT_EQ(data.SelfPowered, 0);
    EXPECT_EQ(data.RemoteWakeup, 1);
    // The vendor's version-0 record has no counterpart for this field, so it stays at the zero it
    // started with.
    EXPECT_EQ(data.PullDownEnable, 0);
}

TEST_F(VendorBackendTest, EepromStringTooLongForOurRecordIsCutAndTerminated) {
    std::strcpy(Standin().bridge[1].manufacturer, "A Manufacturer Name Of Forty Characters!");
    OpenB();
    FT_PROGRAM_DATA data;
    // Filled with nonzero bytes so that a missing terminator cannot be hidden by memory that was
    // zero already.
    std::memset(&data, 0x7F, sizeof data);
    ASSERT_EQ(FT_EE_Read(m_handle, &data), FT_OK);
    // The first 31 characters, "A Manufacturer Name Of Forty Ch", are what remains beside the
    // terminator.
    EXPECT_EQ(std::string(data.Manufacturer), std::string("A Manufacturer Name Of Forty Characters!", 31));
    EXPECT_STREQ(data.Description, "Velmo Bridge B");
}

// The host's structure gives no PnP value to write, so the layer reads the EEPROM first and
// carries the old one over. When that read reports a blank EEPROM, programming still goes ahead,
// with PnP set to 1.
TEST_F(VendorBackendTest, EepromProgramWritesTheVendorsRecordAndKeepsPnP) {
    const struct {
        const char *name;
        bool blank;
        WORD pnp;      // the bridge's before
        WORD written;  // the record's
    } cases[] = {
        {"PnP off kept", false, 0, 0},
        {"PnP on kept", false, 1, 1},
        {"blank EEPROM: PnP on", true, 0, 1},
    };
    for (const auto &c : cases) {
        standin::Bridge &b = Standin().bridge[1];
        // Set in every round because the programming of the previous one overwrote pnp and cleared
        // blank.
        b.blank = c.blank;
        b.pnp = c.pnp;
        OpenB();
        FT_PROGRAM_DATA data{};
        data.VendorId = 0x0403;
        data.ProductId = 0x6001;
        std::strcpy(data.Manufacturer, "Maker");
        std::strcpy(data.ManufacturerId, "MK");
        std::strcpy(data.Description, "New Description");
        std::memcpy(data.SerialNumber, "SERIAL0123456789", 16);  // full, no terminator
        data.MaxPower = 250;
        data.SelfPowered = 1;
        data.RemoteWakeup = 0;
        ASSERT_EQ(FT_EE_Program(m_handle, &data), FT_OK) << c.name;
        EXPECT_EQ(Calls(), (std::vector<std::string>{"FT_EE_Read #2 0 ffffffff 0", "FT_EE_Program #2 0 ffffffff 0"}))
            << c.name;
        const standin::Bridge &after = Standin().bridge[1];
        EXPECT_EQ(after.vendorId, 0x0403) << c.name;
        EXPECT_EQ(after.productId, 0x6001) << c.name;
        EXPECT_STREQ(after.manufacturer, "Maker") << c.name;
        EXPECT_STREQ(after.manufacturerId, "MK") << c.name;
        EXPECT_STREQ(after.eeDescription, "New Description") << c.name;
        EXPECT_STREQ(after.eeSerial, "SERIAL012345678") << c.name;
        EXPECT_EQ(after.maxPower, 250) << c.name;
        EXPECT_EQ(after.pnp, c.written) << c.name;
        EXPECT_EQ(after.selfPowered, 1) << c.name;
        EXPECT_EQ(after.remoteWakeup, 0) << c.name;
        FT_Close(m_handle);
        // Keeps TearDown from closing the same handle a second time.
        m_handle = nullptr;
    }
}

TEST_F(VendorBackendTest, VelmodllReachesTheBridgeThroughTheDriver) {
    FT_HANDLE handle = nullptr;
    // Device 0 is bridge A, because the driver's bridges are listed first; its handle appears as
    // #1 in the log.
    ASSERT_EQ(VELMO_Open(0, &handle), RC_OK);
    Standin().calls = 0;
    EXPECT_EQ(VELMO_Reset(handle), RC_OK);
    EXPECT_EQ(VELMO_Close(handle), RC_OK);
    // The reset is a single four-byte write, and the close goes through to the driver.
    EXPECT_EQ(Calls(), (std::vector<std::string>{"FT_Write #1 64 7f 00 5a", "FT_Close #1"}));
}

}  // namespace
}  // namespace velmo::test
