// Calls from several threads at once: calls on one handle never overlap,
// calls on different devices run in parallel, and exchanges on two
// controllers, a thread that steps clocks and reads logs, and controllers
// added, opened, unplugged and removed meanwhile never mix.
#include "velmo_d2xx.h"
#include "velmo_virtual.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdint>
#include <string>
#include <thread>
#include <vector>

namespace d2xx_test {
namespace {

namespace vc = velmo::vc;

// Writes `rounds` 16-bit frames to word 360 + axis of channel 0 and reads
// each back with a read request; false at the first exchange that fails.
bool WriteAndReadBack(FT_HANDLE handle, int axis, int rounds) {
    const auto header = uint16_t(axis * 1024 + 360);
    for (int i = 0; i < rounds; ++i) {
        const auto value = uint16_t(i * 7 + axis);
        const uint16_t write[] = {uint16_t(0x8000 + header), value, uint16_t(0x8000 + header + value)};
        std::vector<uint8_t> bytes;
        for (uint16_t w : write) bytes.insert(bytes.end(), {101, 128, 0, uint8_t(w), uint8_t(w >> 8)});
        for (int k = 0; k < 2; ++k)  // the read request: header twice
            bytes.insert(bytes.end(), {101, 128, 0, uint8_t(header), uint8_t(header >> 8)});
        bytes.insert(bytes.end(), {69, 128, 0, 69, 128, 0});  // value, then checksum
        DWORD done = 0;
        if (FT_Write(handle, bytes.data(), DWORD(bytes.size()), &done) != FT_OK || done != bytes.size()) return false;
        uint8_t reply[4] = {};
        if (FT_Read(handle, reply, 4, &done) != FT_OK || done != 4) return false;
        if (uint16_t(reply[0] | reply[1] << 8) != value) return false;
        if (uint16_t(reply[2] | reply[3] << 8) != uint16_t(header + value)) return false;
    }
    return true;
}

TEST(ThreadsTest, ExchangesOnTwoControllersAndTheControlApiDoNotMix) {
    vc::ResetAll();
    const vc::DeviceId ids[2] = {vc::DefaultController(), vc::AddController({"Second Controller", "VV000002", 0x0202})};
    FT_HANDLE handles[2] = {};
    char serials[2][9] = {"VV000001", "VV000002"};
    for (int d = 0; d < 2; ++d) {
        vc::SetClockMode(ids[d], vc::ClockMode::Manual);
        ASSERT_EQ(FT_OpenEx(serials[d], FT_OPEN_BY_SERIAL_NUMBER, &handles[d]), FT_OK);
        vc::ClearLog(ids[d]);
    }

    constexpr int kRounds = 300;
    std::atomic<bool> ok[2] = {false, false};
    std::atomic<bool> done{false};
    std::vector<std::thread> threads;
    for (int d = 0; d < 2; ++d) threads.emplace_back([&, d] { ok[d] = WriteAndReadBack(handles[d], d + 1, kRounds); });
    // Controllers come and go meanwhile: each is added, opened by description,
    // asked for its FIFO status, unplugged (its handle then fails), closed
    // and removed.
    std::atomic<int> churnFailures{0};
    std::thread churn([&] {
        char description[] = "Passing Controller";
        while (!done) {
            const vc::DeviceId passing = vc::AddController({description, "VV000099", 0x0909});
            FT_HANDLE h = nullptr;
            uint8_t status[3] = {69, 136, 0}, reply[2] = {};
            DWORD n = 0;
            const bool answered = FT_OpenEx(description, FT_OPEN_BY_DESCRIPTION, &h) == FT_OK &&
                                  FT_Write(h, status, 3, &n) == FT_OK && FT_Read(h, reply, 2, &n) == FT_OK && n == 2 &&
                                  reply[0] == 0x00 && reply[1] == 0x0A;
            vc::Unplug(passing);
            if (!answered || FT_Write(h, status, 3, &n) != FT_IO_ERROR || FT_Close(h) != FT_OK) ++churnFailures;
            vc::RemoveController(passing);
        }
    });
    std::thread control([&] {
        while (!done) {
            for (vc::DeviceId id : ids) {
                vc::AdvanceClock(id, 250);
                (void)vc::GetLog(id).size();
                (void)vc::GetParam(id, 0, 479);
            }
            DWORD count = 0;
            FT_ListDevices(&count, nullptr, FT_LIST_NUMBER_ONLY);
        }
    });
    for (std::thread &t : threads) t.join();
    done = true;
    control.join();
    churn.join();
    EXPECT_EQ(churnFailures, 0);
    EXPECT_EQ(vc::Controllers().size(), 2u);

    for (int d = 0; d < 2; ++d) {
        EXPECT_TRUE(ok[d]) << "controller " << d;
        // Each log holds its own device's calls only: one write and one read
        // per round.
        const std::vector<vc::Transfer> log = vc::GetLog(ids[d]);
        EXPECT_EQ(log.size(), size_t(2 * kRounds));
        for (const vc::Transfer &t : log) EXPECT_EQ(t.handle, handles[d]);
        EXPECT_EQ(vc::GetParam(ids[d], d + 1, 360), uint16_t((kRounds - 1) * 7 + d + 1));
        EXPECT_EQ(FT_Close(handles[d]), FT_OK);
    }
    vc::ResetAll();
}

// A status read: the three bytes of a word read of the FIFO status port.
bool ReadFifoStatus(FT_HANDLE handle) {
    uint8_t request[3] = {69, 136, 0}, reply[2] = {};
    DWORD n = 0;
    return FT_Write(handle, request, 3, &n) == FT_OK && n == 3 && FT_Read(handle, reply, 2, &n) == FT_OK && n == 2;
}

struct TwoControllers {
    TwoControllers() {
        vc::ResetAll();
        ids[0] = vc::DefaultController();
        ids[1] = vc::AddController({"Second Controller", "VV000002", 0x0202});
        char serials[2][9] = {"VV000001", "VV000002"};
        for (int d = 0; d < 2; ++d) EXPECT_EQ(FT_OpenEx(serials[d], FT_OPEN_BY_SERIAL_NUMBER, &handles[d]), FT_OK);
    }
    ~TwoControllers() { vc::ResetAll(); }
    vc::DeviceId ids[2];
    FT_HANDLE handles[2] = {};
};

using Clock = std::chrono::steady_clock;
constexpr auto kSlowExchange = std::chrono::milliseconds(300);

// One controller answers slowly (its USB latency); the other's exchanges go
// on at full speed meanwhile instead of queueing behind it. A stall behind
// the slow one lasts a whole latency: a second, far beyond the pauses a
// loaded machine gives a running thread (100 ms seen under Wine).
TEST(ThreadsTest, ASlowDeviceDoesNotStallAnother) {
    constexpr auto kSlowLatency = std::chrono::milliseconds(1000);
    TwoControllers two;
    vc::SetExchangeDelay(two.ids[0], uint64_t(std::chrono::microseconds(kSlowLatency).count()));
    std::atomic<bool> started{false}, returned{false};
    std::thread slow([&] {
        started = true;
        EXPECT_TRUE(ReadFifoStatus(two.handles[0]));
        returned = true;
    });
    while (!started) std::this_thread::yield();
    int exchanges = 0;
    Clock::duration longest{};
    while (!returned) {
        const auto begin = Clock::now();
        ASSERT_TRUE(ReadFifoStatus(two.handles[1]));
        longest = std::max(longest, Clock::now() - begin);
        ++exchanges;
    }
    slow.join();
    EXPECT_GT(exchanges, 0);
    EXPECT_LT(longest, kSlowLatency / 3) << exchanges << " exchanges";
}

// FT_Close waits for a call in flight on the same handle, which finishes
// whole; the handle is invalid afterwards. (Should the close win the race
// to the handle, the write is refused as made on a closed handle.)
TEST(ThreadsTest, CloseWaitsForTheCallInFlightOnItsHandle) {
    TwoControllers two;
    vc::SetExchangeDelay(two.ids[0], uint64_t(std::chrono::microseconds(kSlowExchange).count()));
    std::atomic<bool> started{false};
    std::atomic<FT_STATUS> status{FT_OTHER_ERROR};
    DWORD written = 0;
    std::thread slow([&] {
        started = true;
        uint8_t request[3] = {69, 136, 0};
        status = FT_Write(two.handles[0], request, 3, &written);
    });
    while (!started) std::this_thread::yield();
    // Give the write time to be inside its exchange before closing.
    std::this_thread::sleep_for(kSlowExchange / 6);
    EXPECT_EQ(FT_Close(two.handles[0]), FT_OK);
    slow.join();
    if (status == FT_OK) {
        // The write went out whole, before the close.
        EXPECT_EQ(written, 3u);
        std::vector<vc::Call> calls;
        for (const vc::Transfer &t : vc::GetLog(two.ids[0])) calls.push_back(t.call);
        ASSERT_GE(calls.size(), 2u);
        EXPECT_EQ(calls[calls.size() - 2], vc::Call::Write);
        EXPECT_EQ(calls.back(), vc::Call::Close);
    } else {
        EXPECT_EQ(status, FT_INVALID_HANDLE);
    }
    uint8_t reply[2] = {};
    DWORD n = 0;
    EXPECT_EQ(FT_Read(two.handles[0], reply, 2, &n), FT_INVALID_HANDLE);
    EXPECT_EQ(FT_Close(two.handles[0]), FT_INVALID_HANDLE);
    EXPECT_TRUE(ReadFifoStatus(two.handles[1]));
}
}  // namespace
}  // namespace d2xx_test
