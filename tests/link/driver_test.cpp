// The driver wrappers: each D2XX status, produced by fault injection, maps to
// its result code; null handles are passed on to the driver.
#include "link_fixture.h"

#include <map>
#include <string>

namespace velmo::test {
namespace {

// One wrapper and its status mapping: a failing status is looked up in named first and falls back
// to other.
struct WrapperCase {
    const char *name;
    vc::Call call;
    std::map<FT_STATUS, int32_t> named;  // statuses with their own code
    int32_t other;                       // every other failing status
    // The handle is passed by reference because the Open and OpenEx cases close it and store a new
    // one in its place.
    int32_t (*invoke)(FT_HANDLE &handle);
};

// Device numbers start at 0, so the last one is the count less one: with three devices listed, the
// virtual controller is number 2.
int32_t VirtualDeviceNumber() {
    DWORD count = 0;
    EXPECT_EQ(VELMO_ListDevices(&count, nullptr, FT_LIST_NUMBER_ONLY), RC_OK);
    return static_cast<int32_t>(count) - 1;  // the virtual controllers come last
}

// The same driver status can map to different codes in different wrappers: FT_DEVICE_NOT_OPENED
// gives 5 from Open and Close, 9 from Read and 8 from Write. An empty map, as for Purge, means
// that all failures share one code.
const WrapperCase kWrappers[] = {
    {"Open",
     vc::Call::Open,
     {{FT_DEVICE_NOT_FOUND, 6}, {FT_DEVICE_NOT_OPENED, 5}},
     8,
     [](FT_HANDLE &h) {
         // The fault is armed for Open alone, so this listing still succeeds.
         const int number = VirtualDeviceNumber();
         // Open overwrites the handle, so the one already open is closed first and not lost.
         VELMO_Close(h);
         return VELMO_Open(number, &h);
     }},
    {"OpenEx",
     vc::Call::OpenEx,
     {{FT_DEVICE_NOT_FOUND, 6}, {FT_DEVICE_NOT_OPENED, 5}},
     8,
     [](FT_HANDLE &h) {
         VELMO_Close(h);
         char serial[] = "VV000001";
         return VELMO_OpenEx(serial, FT_OPEN_BY_SERIAL_NUMBER, &h);
     }},
    {"ListDevices",
     vc::Call::ListDevices,
     {{FT_DEVICE_LIST_NOT_READY, 9}},
     7,
     [](FT_HANDLE &) {
         DWORD count = 0;
         return VELMO_ListDevices(&count, nullptr, FT_LIST_NUMBER_ONLY);
     }},
    {"Close", vc::Call::Close, {{FT_DEVICE_NOT_OPENED, 5}}, 8, [](FT_HANDLE &h) { return VELMO_Close(h); }},
    {"Purge", vc::Call::Purge, {}, 8, [](FT_HANDLE &h) { return VELMO_Purge(h, FT_PURGE_RX | FT_PURGE_TX); }},
    {"SetTimeouts", vc::Call::SetTimeouts, {}, 8, [](FT_HANDLE &h) { return VELMO_SetTimeouts(h, 100, 100); }},
    {"ResetDevice", vc::Call::ResetDevice, {{FT_OTHER_ERROR, 9}}, 8, [](FT_HANDLE &h) { return VELMO_ResetDevice(h); }},
    {"Read",
     vc::Call::Read,
     {{FT_DEVICE_NOT_OPENED, 9}},
     8,
     [](FT_HANDLE &h) {
         uint8_t buffer[2];
         DWORD got = 0;
         // Zero bytes are requested, so no data has to be queued and the driver status alone
         // decides the result.
         return VELMO_Read(h, buffer, 0, &got);
     }},
    {"Write",
     vc::Call::Write,
     {{FT_DEVICE_NOT_OPENED_FOR_WRITE, 1}, {FT_FAILED_TO_WRITE_DEVICE, 1}},
     8,
     [](FT_HANDLE &h) {
         uint8_t reset[] = {100, 127, 0, 90};
         DWORD written = 0;
         return VELMO_Write(h, reset, sizeof reset, &written);
     }},
    {"ReadProEEP",
     vc::Call::EeRead,
     {{FT_EEPROM_READ_FAILED, 2}},
     8,
     [](FT_HANDLE &h) {
         FT_PROGRAM_DATA data{};
         return VELMO_ReadProEEP(h, &data);
     }},
    {"WriteProEEP",
     vc::Call::EeProgram,
     {{FT_EEPROM_WRITE_FAILED, 1}},
     8,
     [](FT_HANDLE &h) {
         FT_PROGRAM_DATA data{};
         // Reading first means the EEPROM is programmed with its own contents. The fault is armed
         // for EeProgram, so this read is not affected.
         EXPECT_EQ(VELMO_ReadProEEP(h, &data), RC_OK);
         return VELMO_WriteProEEP(h, &data);
     }},
};

TEST_F(LinkTest, EveryWrapperMapsEveryDriverStatus) {
    for (const WrapperCase &wrapper : kWrappers) {
        // The range starts at FT_OK to check the success path and runs one past
        // FT_DEVICE_LIST_NOT_READY, so that a status beyond the last named one is also mapped to
        // the fallback.
        for (FT_STATUS status = FT_OK; status <= FT_DEVICE_LIST_NOT_READY + 1; ++status) {
            vc::InjectStatus(m_id, wrapper.call, status, 1);
            const auto named = wrapper.named.find(status);
            // FT_OK is tested first because no map lists it; it would otherwise be expected to
            // give the failure code.
            const int32_t expected = status == FT_OK                ? RC_OK
                                     : named != wrapper.named.end() ? named->second
                                                                    : wrapper.other;
            EXPECT_EQ(wrapper.invoke(m_handle), expected) << wrapper.name << " with driver status " << status;
            // Start each case on an open device with no fault left armed.
            vc::ClearFaults(m_id);
            // The result is ignored because the case may already have closed the handle, as a
            // successful Close or a failed Open does.
            VELMO_Close(m_handle);
            char serial[] = "VV000001";
            // Without an open device the later cases would fail for the wrong reason, so the test
            // stops here.
            ASSERT_EQ(VELMO_OpenEx(serial, FT_OPEN_BY_SERIAL_NUMBER, &m_handle), RC_OK);
        }
    }
}

TEST_F(LinkTest, WrappersPassNullHandlesToTheDriver) {
    const struct {
        const char *name;
        vc::Call call;
        int32_t (*invoke)();
    } cases[] = {
        {"Close", vc::Call::Close, [] { return VELMO_Close(nullptr); }},
        {"Purge", vc::Call::Purge, [] { return VELMO_Purge(nullptr, 3); }},
        {"SetTimeouts", vc::Call::SetTimeouts, [] { return VELMO_SetTimeouts(nullptr, 1, 1); }},
        {"ResetDevice", vc::Call::ResetDevice, [] { return VELMO_ResetDevice(nullptr); }},
        {"Read", vc::Call::Read,
         [] {
             uint8_t b[1];
             DWORD n = 0;
             return VELMO_Read(nullptr, b, 1, &n);
         }},
        {"Write", vc::Call::Write,
         [] {
             uint8_t b[1] = {0};
             DWORD n = 0;
             return VELMO_Write(nullptr, b, 1, &n);
         }},
        {"ReadProEEP", vc::Call::EeRead,
         [] {
             FT_PROGRAM_DATA d{};
             return VELMO_ReadProEEP(nullptr, &d);
         }},
        {"WriteProEEP", vc::Call::EeProgram,
         [] {
             FT_PROGRAM_DATA d{};
             return VELMO_WriteProEEP(nullptr, &d);
         }},
    };
    for (const auto &c : cases) {
        // A call on a null handle belongs to no controller and is recorded in the stray log.
        // Clearing it per case lets the size check below prove exactly one driver call.
        vc::ClearStrayLog();
        EXPECT_EQ(c.invoke(), RC_DEVICE_ERROR) << c.name;
        const std::vector<vc::Transfer> stray = vc::GetStrayLog();
        ASSERT_EQ(stray.size(), 1u) << c.name;
        // This shows that the wrapper reached its own driver function and did not return an error
        // by itself.
        EXPECT_EQ(stray[0].call, c.call) << c.name;
        EXPECT_EQ(stray[0].status, static_cast<FT_STATUS>(FT_INVALID_HANDLE)) << c.name;
    }
}

TEST_F(LinkTest, ClosingTwiceIsAnInvalidHandle) {
    ASSERT_EQ(VELMO_Close(m_handle), RC_OK);
    // m_handle still holds the closed value; the wrapper keeps no record of it, and the refusal
    // comes from the driver.
    EXPECT_EQ(VELMO_Close(m_handle), RC_DEVICE_ERROR);
    char serial[] = "VV000001";
    // Reopening leaves the fixture with a live handle, as it had at the start.
    ASSERT_EQ(VELMO_OpenEx(serial, FT_OPEN_BY_SERIAL_NUMBER, &m_handle), RC_OK);
}

// A closed handle: the driver answers FT_INVALID_HANDLE and moves no byte.
// The wrappers map that status to 8; every operation that sends bus
// commands finds its write taken short, 4.
TEST_F(LinkTest, CallsOnAClosedHandle) {
    ASSERT_EQ(VELMO_Close(m_handle), RC_OK);
    uint8_t byte = 0;
    DWORD done = 0;
    uint16_t word = 1;
    uint8_t page[256] = {};
    int32_t rc = -1;
    const std::pair<const char *, int32_t> calls[] = {
        {"VELMO_Write", VELMO_Write(m_handle, &byte, 1, &done)},
        {"VELMO_Read", VELMO_Read(m_handle, &byte, 1, &done)},
        {"VELMO_Purge", VELMO_Purge(m_handle, FT_PURGE_RX)},
        {"VELMO_SetTimeouts", VELMO_SetTimeouts(m_handle, 10, 10)},
        {"VELMO_ResetDevice", VELMO_ResetDevice(m_handle)},
    };
    for (const auto &[name, code] : calls) EXPECT_EQ(code, RC_DEVICE_ERROR) << name;
    const std::pair<const char *, int32_t> operations[] = {
        {"VELMO_SetParam", VELMO_SetParam(m_handle, 0, 5, &word, ACCESS_16, 0)},
        {"VELMO_GetParam", VELMO_GetParam(m_handle, 0, 5, &word, ACCESS_16, 0)},
        {"VELMO_WRParamStr", VELMO_WRParamStr(m_handle, "wr tgpos 5", 0)},
        {"VELMO_LDParamStr", VELMO_LDParamStr(m_handle, "LD tgvel 1 5", 0)},
        {"VELMO_SetEventStr", VELMO_SetEventStr(m_handle, "EV 0 ENDEV", 0)},
        {"VELMO_WaitForWSISSAME", VELMO_WaitForWSISSAME(m_handle, 0)},
        {"VELMO_Reset", VELMO_Reset(m_handle)},
        {"VELMO_SetEEPROMBlock", VELMO_SetEEPROMBlock(m_handle, 0, 256, page)},
        {"VELMO_EraseChip", VELMO_EraseChip(m_handle)},
        {"VELMO_GetRom", (VELMO_GetRom(m_handle, 5, &rc), rc)},
        {"VELMO_ReadID25", (VELMO_ReadID25(m_handle, &rc), rc)},
    };
    for (const auto &[name, code] : operations) EXPECT_EQ(code, RC_TRANSFER_FAILED) << name;
    char serial[] = "VV000001";
    ASSERT_EQ(VELMO_OpenEx(serial, FT_OPEN_BY_SERIAL_NUMBER, &m_handle), RC_OK);
}

TEST_F(LinkTest, OpeningAnAbsentDeviceIsNotFound) {
    char serial[] = "NO-SUCH";
    // A separate variable keeps m_handle on the open controller while this open fails.
    FT_HANDLE other = nullptr;
    EXPECT_EQ(VELMO_OpenEx(serial, FT_OPEN_BY_SERIAL_NUMBER, &other), RC_NOT_FOUND);
}

}  // namespace
}  // namespace velmo::test
