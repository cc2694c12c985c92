// Bytes through an emulated FT232H: echo of every size, purges, time-outs,
// a write the bridge takes only part of, the latency timer, and a bridge
// unplugged and plugged back in under an open handle.
#include "bridge_fixture.h"

#include <functional>

namespace velmo::usbemu {
namespace {

using Clock = std::chrono::steady_clock;

class OneBridge : public EmulatedBridge {
protected:
    void SetUp() override {
        EmulatedBridge::SetUp();
        m_bridge = &Plug(Single());
        m_h = OpenSerial("EMU00001");
        ASSERT_NE(m_h, nullptr);
    }
    DWORD Write(const std::vector<uint8_t> &bytes, FT_STATUS expected = FT_OK) {
        DWORD done = 0;
        EXPECT_EQ(FT_Write(m_h, const_cast<uint8_t *>(bytes.data()), static_cast<DWORD>(bytes.size()), &done),
                  expected);
        return done;
    }
    Bridge *m_bridge = nullptr;
    FT_HANDLE m_h = nullptr;
};

struct EchoCase {
    size_t bytes;
    size_t step;  // bytes asked per FT_Read
};

// Around one IN packet (510 data bytes), the layer's transfer size (16 KiB)
// and beyond.
const EchoCase kEchoCases[] = {
    {1, 1},        {2, 1},         {509, 509},       {510, 510},   {511, 511},
    {512, 512},    {1020, 1020},   {1021, 7},        {4096, 4096}, {16384, 16384},
    {16385, 1000}, {65536, 65536}, {100000, 100000}, {100000, 3},  {100000, 4099},
};

TEST_F(OneBridge, EchoesEverySizeWholeAndInSmallReads) {
    m_bridge->SetEcho(0, true);
    for (const EchoCase &c : kEchoCases) {
        const std::vector<uint8_t> out = Pattern(c.bytes, static_cast<uint8_t>(c.step));
        ASSERT_EQ(Write(out), c.bytes) << c.bytes;
        const std::vector<uint8_t> in = ReadAll(m_h, c.bytes, c.step);
        ASSERT_EQ(in.size(), c.bytes) << c.bytes << " in reads of " << c.step;
        EXPECT_TRUE(in == out) << c.bytes << " in reads of " << c.step;
        EXPECT_EQ(m_bridge->TakeReceived(0), out) << c.bytes;
        EXPECT_EQ(m_bridge->Pending(0), 0u);
    }
}

// A bridge whose IN transfers bring only a few bytes each: one FT_Read
// still collects all it asked for.
TEST_F(OneBridge, ShortTransfersAddUpToTheWholeRead) {
    ASSERT_EQ(FT_SetTimeouts(m_h, 10000, 1000), FT_OK);  // a read ends as soon as it has its bytes
    m_bridge->LimitInTransfer(0, 3);
    const std::vector<uint8_t> bytes = Pattern(1000);
    m_bridge->Feed(0, bytes);
    std::vector<uint8_t> in(1000);
    DWORD done = 0;
    ASSERT_EQ(FT_Read(m_h, in.data(), 1000, &done), FT_OK);
    EXPECT_EQ(done, 1000u);
    EXPECT_EQ(in, bytes);
}

struct PurgeCase {
    const char *name;
    ULONG mask;
    size_t kept;  // bytes readable afterwards
};

// 100 bytes came in one transfer and 10 were read: 90 wait in the layer;
// 50 more wait in the bridge.
const PurgeCase kPurgeCases[] = {
    {"RX drops the bridge's and the layer's bytes", FT_PURGE_RX, 0},
    {"TX keeps them", FT_PURGE_TX, 140},
    {"both", FT_PURGE_RX | FT_PURGE_TX, 0},
    {"neither", 0, 140},
};

TEST_F(OneBridge, PurgeDropsWhatItsMaskSays) {
    ASSERT_EQ(FT_SetTimeouts(m_h, 20, 100), FT_OK);
    for (const PurgeCase &c : kPurgeCases) {
        const std::vector<uint8_t> first = Pattern(100), second = Pattern(50, 7);
        m_bridge->Feed(0, first);
        uint8_t ten[10];
        DWORD done = 0;
        ASSERT_EQ(FT_Read(m_h, ten, 10, &done), FT_OK) << c.name;
        ASSERT_EQ(done, 10u) << c.name;
        ASSERT_EQ(m_bridge->Pending(0), 0u) << c.name;
        m_bridge->Feed(0, second);
        ASSERT_EQ(FT_Purge(m_h, c.mask), FT_OK) << c.name;
        const std::vector<uint8_t> left = ReadAll(m_h, 200, 200);
        ASSERT_EQ(left.size(), c.kept) << c.name;
        if (c.kept == 140) {
            EXPECT_TRUE(std::equal(first.begin() + 10, first.end(), left.begin())) << c.name;
            EXPECT_TRUE(std::equal(second.begin(), second.end(), left.begin() + 90)) << c.name;
        }
    }
}

// A stalled bridge answers no transfer: FT_Read returns after the host's
// time-out with what it has, FT_OK and a short count.
TEST_F(OneBridge, AReadFromAStalledBridgeTakesTheHostsTimeout) {
    const ULONG timeouts[] = {0, 30, 100, 400};
    for (ULONG timeout : timeouts) {
        ASSERT_EQ(FT_SetTimeouts(m_h, timeout, 100), FT_OK);
        m_bridge->Feed(0, {1, 2, 3});
        uint8_t in[10];
        DWORD done = 0;
        ASSERT_EQ(FT_Read(m_h, in, 2, &done), FT_OK);  // the bridge's 3 bytes come in one transfer
        m_bridge->SetStalled(0, true);
        const auto start = Clock::now();
        EXPECT_EQ(FT_Read(m_h, in, 10, &done), FT_OK) << timeout;
        const long took = ElapsedMs(start);
        EXPECT_EQ(done, 1u) << timeout;
        EXPECT_EQ(in[0], 3) << timeout;
        EXPECT_GE(took, static_cast<long>(timeout)) << timeout;
        EXPECT_LT(took, static_cast<long>(timeout) + 150) << timeout;
        m_bridge->SetStalled(0, false);
    }
}

TEST_F(OneBridge, AWriteTheBridgeTakesPartOfReportsTheBytesThatWentOut) {
    ASSERT_EQ(FT_SetTimeouts(m_h, 100, 100), FT_OK);
    m_bridge->AcceptOnly(0, 5000);
    const std::vector<uint8_t> out = Pattern(10000);
    const auto start = Clock::now();
    EXPECT_EQ(Write(out), 5000u);
    EXPECT_LT(ElapsedMs(start), 100 + 150);
    EXPECT_EQ(m_bridge->TakeReceived(0), std::vector<uint8_t>(out.begin(), out.begin() + 5000));
}

TEST_F(OneBridge, OpeningSetsTheShortestLatencyTimerAndResetsTheBitMode) {
    EXPECT_EQ(m_bridge->LatencyMs(0), 1);
    EXPECT_EQ(m_bridge->BitMode(0), 0);
}

// While the bridge is unplugged every call on the old handle fails the
// same way and closing succeeds; once it is back in its port the old handle
// works again.
TEST_F(OneBridge, TheOldHandleFailsWhileUnpluggedAndWorksAgainAfterReplug) {
    Testbed().Unplug(*m_bridge);
    uint8_t byte = 0;
    DWORD done = 0;
    FT_PROGRAM_DATA data{};
    const std::pair<const char *, FT_STATUS> calls[] = {
        {"FT_Write", FT_Write(m_h, &byte, 1, &done)},
        {"FT_Read", FT_Read(m_h, &byte, 1, &done)},
        {"FT_Purge", FT_Purge(m_h, FT_PURGE_RX | FT_PURGE_TX)},
        {"FT_SetTimeouts", FT_SetTimeouts(m_h, 50, 50)},
        {"FT_ResetDevice", FT_ResetDevice(m_h)},
        {"FT_EE_Read", FT_EE_Read(m_h, &data)},
        {"FT_Write again", FT_Write(m_h, &byte, 1, &done)},
    };
    for (const auto &[name, status] : calls) EXPECT_EQ(status, FT_IO_ERROR) << name;
    EXPECT_EQ(Count(), 0u);

    Testbed().Replug(*m_bridge);
    m_bridge->SetEcho(0, true);
    const std::vector<uint8_t> out = Pattern(600);
    EXPECT_EQ(Write(out), 600u);
    EXPECT_EQ(ReadAll(m_h, 600, 600), out);
    EXPECT_EQ(m_bridge->LatencyMs(0), 1);
    // The old handle still holds the bridge.
    FT_HANDLE again = nullptr;
    EXPECT_EQ(FT_OpenEx(const_cast<char *>("EMU00001"), FT_OPEN_BY_SERIAL_NUMBER, &again), FT_DEVICE_NOT_OPENED);
}

// A bridge unplugged and plugged back while nothing was called on its
// handle comes back under a new device number. The first call that finds
// the old device gone opens the bridge again and is carried out there.
TEST_F(OneBridge, TheFirstCallAfterAReplugIsCarriedOut) {
    ASSERT_EQ(FT_SetTimeouts(m_h, 20, 1000), FT_OK);
    uint8_t byte = 0x5A;
    DWORD done = 0;
    const struct {
        const char *name;
        std::function<FT_STATUS()> call;
        std::function<bool()> done;  // the call did its work
    } cases[] = {
        {"FT_Write", [&] { return FT_Write(m_h, &byte, 1, &done); },
         [&] { return done == 1 && m_bridge->TakeReceived(0) == std::vector<uint8_t>{0x5A}; }},
        // Opening flushes the bridge's queues: the read finds nothing and
        // ends with its time-out.
        {"FT_Read", [&] { return FT_Read(m_h, &byte, 1, &done); }, [&] { return done == 0; }},
        {"FT_Purge", [&] { return FT_Purge(m_h, FT_PURGE_RX | FT_PURGE_TX); }, [] { return true; }},
        {"FT_SetTimeouts", [&] { return FT_SetTimeouts(m_h, 20, 1000); }, [] { return true; }},
        {"FT_ResetDevice", [&] { return FT_ResetDevice(m_h); }, [] { return true; }},
    };
    for (const auto &c : cases) {
        Testbed().Unplug(*m_bridge);
        Testbed().Replug(*m_bridge);
        done = 0;
        EXPECT_EQ(c.call(), FT_OK) << c.name;
        EXPECT_TRUE(c.done()) << c.name;
        EXPECT_EQ(m_bridge->LatencyMs(0), 1) << c.name;  // configured as at open
    }
}

TEST_F(OneBridge, ClosingTheHandleOfAnUnpluggedBridgeSucceeds) {
    Testbed().Unplug(*m_bridge);
    EXPECT_EQ(FT_Close(m_h), FT_OK);
    Closed(m_h);
    Testbed().Replug(*m_bridge);
    EXPECT_NE(OpenSerial("EMU00001"), nullptr);
}

TEST_F(OneBridge, ABlankEepromFailsToReadWithoutAWordOnStderr) {
    FT_PROGRAM_DATA data{};
    ::testing::internal::CaptureStderr();
    EXPECT_EQ(FT_EE_Read(m_h, &data), FT_EEPROM_READ_FAILED);
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), "");
}

TEST_F(OneBridge, ProgramsTheEepromAndReadsItBack) {
    FT_PROGRAM_DATA data{};
    data.Signature2 = 0xFFFFFFFF;
    data.Version = 1;
    data.VendorId = 0x0403;
    data.ProductId = 0x6014;
    std::strcpy(data.Manufacturer, "Velmo");
    std::strcpy(data.Description, "Axis Board");
    std::strcpy(data.SerialNumber, "VB000042");
    data.MaxPower = 200;
    data.SelfPowered = 0;
    data.RemoteWakeup = 1;
    ASSERT_EQ(FT_EE_Program(m_h, &data), FT_OK);
    FT_PROGRAM_DATA back{};
    ::testing::internal::CaptureStderr();
    ASSERT_EQ(FT_EE_Read(m_h, &back), FT_OK);
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), "");
    EXPECT_STREQ(back.Manufacturer, "Velmo");
    EXPECT_STREQ(back.Description, "Axis Board");
    EXPECT_STREQ(back.SerialNumber, "VB000042");
    EXPECT_EQ(back.VendorId, 0x0403);
    EXPECT_EQ(back.ProductId, 0x6014);
    EXPECT_EQ(back.MaxPower, 200);
    EXPECT_EQ(back.RemoteWakeup, 1);
    // libftdi leaves its own latency timer behind after writing.
    EXPECT_EQ(m_bridge->LatencyMs(0), 1);
}

}  // namespace
}  // namespace velmo::usbemu
