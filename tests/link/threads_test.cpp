// Calls from several threads: each thread's frames reach its own device
// whole, calls on one device never interleave, and no reply goes to another
// thread's read. Also run under ThreadSanitizer.
#include "velmo_virtual.h"
#include "velmodll.h"

#include <gtest/gtest.h>

#include <atomic>
#include <fcntl.h>
#include <string>
#include <thread>
#include <unistd.h>
#include <vector>

namespace velmo::test {
namespace {

constexpr int kCalls = 2000;  // per thread
constexpr int kAddress = 7;   // a 32-bit parameter on every axis

struct Device {
    vc::DeviceId id = vc::kNoDevice;
    FT_HANDLE handle = nullptr;
};

class ThreadsTest : public ::testing::Test {
protected:
    void SetUp() override {
        vc::ResetAll();
        m_devices.push_back({vc::DefaultController(), nullptr});
        m_devices.push_back({vc::AddController({"Velmo Virtual Controller", "VV000002", 0x0102}), nullptr});
        const char *serials[] = {"VV000001", "VV000002"};
        for (size_t i = 0; i < m_devices.size(); ++i) {
            vc::SetClockMode(m_devices[i].id, vc::ClockMode::Manual);
            ASSERT_EQ(VELMO_OpenEx(const_cast<char *>(serials[i]), FT_OPEN_BY_SERIAL_NUMBER, &m_devices[i].handle),
                      RC_OK);
            vc::ClearLog(m_devices[i].id);
        }
    }
    void TearDown() override {
        for (const Device &device : m_devices) VELMO_Close(device.handle);
    }

    static void ExpectNoProtocolErrors(const Device &device, const std::string &name) {
        const vc::ProtocolErrors e = vc::GetProtocolErrors(device.id);
        EXPECT_EQ(e.unknownOpcode + e.truncatedCommand + e.emptyRbRead + e.badChecksum + e.unknownAddress +
                      e.cdOverflow + e.rbOverflow,
                  0u)
            << name;
    }

    std::vector<Device> m_devices;
};

int32_t ValueOf(int thread, int call) { return 1000000 * (thread + 1) + call; }

// Thread t writes axis t + 1 of device t (or of device 0 for all threads),
// a new value each call.
void WriteOwnAxis(const Device &device, int thread, std::atomic<int> &failures) {
    for (int call = 0; call < kCalls; ++call) {
        int32_t value = ValueOf(thread, call);
        if (VELMO_SetParam(device.handle, thread + 1, kAddress, &value, ACCESS_32, 0) != RC_OK) ++failures;
    }
}

TEST_F(ThreadsTest, TwoThreadsOnTwoDevicesWriteOnlyTheirOwn) {
    std::atomic<int> failures{0};
    std::vector<std::thread> threads;
    for (int t = 0; t < 2; ++t) threads.emplace_back(WriteOwnAxis, std::cref(m_devices[t]), t, std::ref(failures));
    for (std::thread &thread : threads) thread.join();
    EXPECT_EQ(failures.load(), 0);
    for (int t = 0; t < 2; ++t) {
        const std::string name = "device " + std::to_string(t);
        const Device &device = m_devices[t];
        const int other = 1 - t;
        EXPECT_EQ(static_cast<int32_t>(vc::GetParam32(device.id, t + 1, kAddress)), ValueOf(t, kCalls - 1)) << name;
        EXPECT_EQ(vc::GetParam32(device.id, other + 1, kAddress), 0u) << name;
        // Every frame on this device's wire is one of its own thread's.
        const std::vector<vc::Frame> frames = vc::DecodeFrames(vc::GetLog(device.id));
        EXPECT_EQ(frames.size(), static_cast<size_t>(kCalls)) << name;
        for (const vc::Frame &frame : frames) {
            ASSERT_EQ(frame.axis, t + 1) << name;
            ASSERT_TRUE(frame.checksumGood) << name;
        }
        ExpectNoProtocolErrors(device, name);
    }
}

// Two threads on one handle, each reading (or one writing) its own axis:
// every read returns its own axis's value.
TEST_F(ThreadsTest, TwoThreadsOnOneDeviceGetTheirOwnReplies) {
    const Device &device = m_devices[0];
    for (const bool firstWrites : {false, true}) {
        const std::string name = firstWrites ? "writer and reader" : "two readers";
        vc::ResetController(device.id);
        vc::SetParam32(device.id, 1, kAddress, 1111);
        vc::SetParam32(device.id, 2, kAddress, 2222);
        std::atomic<int> failures{0};
        std::atomic<int> wrong{0};
        const auto read = [&](int axis, uint32_t expected) {
            for (int call = 0; call < kCalls; ++call) {
                uint32_t value = 0;
                if (VELMO_GetParam(device.handle, axis, kAddress, &value, ACCESS_32, 0) != RC_OK)
                    ++failures;
                else if (value != expected)
                    ++wrong;
            }
        };
        std::thread first = firstWrites ? std::thread(WriteOwnAxis, std::cref(device), 0, std::ref(failures))
                                        : std::thread(read, 1, 1111u);
        std::thread second(read, 2, 2222u);
        first.join();
        second.join();
        EXPECT_EQ(failures.load(), 0) << name;
        EXPECT_EQ(wrong.load(), 0) << name;
        if (firstWrites) {
            EXPECT_EQ(static_cast<int32_t>(vc::GetParam32(device.id, 1, kAddress)), ValueOf(0, kCalls - 1)) << name;
        }
        ExpectNoProtocolErrors(device, name);
    }
}

// The notification target switched on and off while another thread's
// transfers notify it: each record that arrives is whole.
TEST_F(ThreadsTest, NotificationTargetChangesBesideTransfers) {
    int fds[2];
    ASSERT_EQ(pipe(fds), 0);
    fcntl(fds[0], F_SETFL, O_NONBLOCK);
    // The target is on for the writer's first call at least; then the main
    // thread switches it off and on until the writer is done.
    VELMO_SethWnd(VELMO_NOTIFY_FD(fds[1]));
    std::atomic<int> failures{0};
    std::atomic<int> calls{0};
    std::thread writer([&] {
        for (int call = 0; call < kCalls; ++call, ++calls) {
            int32_t value = ValueOf(0, call);
            if (VELMO_SetParam(m_devices[0].handle, 1, kAddress, &value, ACCESS_32, 0) != RC_OK) ++failures;
        }
    });
    size_t records = 0;
    const auto drain = [&] {
        VELMO_NOTIFY_RECORD record{};
        while (read(fds[0], &record, sizeof record) == static_cast<ssize_t>(sizeof record)) {
            EXPECT_EQ(record.message, static_cast<uint32_t>(VELMO_NOTIFY_MESSAGE));
            EXPECT_TRUE(record.direction == VELMO_NOTIFY_SENT || record.direction == VELMO_NOTIFY_RECEIVED);
            ++records;
        }
    };
    while (calls == 0) std::this_thread::yield();
    for (bool on = false; calls < kCalls; on = !on) {
        VELMO_SethWnd(on ? VELMO_NOTIFY_FD(fds[1]) : nullptr);
        drain();
    }
    writer.join();
    VELMO_SethWnd(nullptr);
    drain();
    EXPECT_EQ(failures.load(), 0);
    EXPECT_GT(records, 0u);
    close(fds[0]);
    close(fds[1]);
}

// Two threads programming pages of one flash, each page followed by its
// wait, and a third reading the signature: no page program and no
// signature read reaches the chip while it is busy with the other thread's
// page, so every page is written and every signature read gives the
// signature.
TEST_F(ThreadsTest, TwoThreadsProgrammingOneFlashLoseNoPage) {
    constexpr int kPagesEach = 64;
    constexpr int kSignatureReads = 200;
    const Device &device = m_devices[0];
    const auto byteOf = [](uint32_t page, uint32_t i) { return static_cast<uint8_t>(page * 31 + i * 7 + 1); };
    std::atomic<int> failures{0};
    std::atomic<int> wrongSignatures{0};
    const auto program = [&](uint32_t first) {
        uint8_t data[256];
        for (uint32_t page = first; page < 2 * kPagesEach; page += 2) {
            for (uint32_t i = 0; i < 256; ++i) data[i] = byteOf(page, i);
            const uint32_t address = 0x10000 + 256 * page;
            if (VELMO_SetEEPROMBlock(device.handle, address, address + 256, data) != RC_OK ||
                VELMO_EEPWaitForWrite(device.handle) != RC_OK)
                ++failures;
        }
    };
    std::thread even(program, 0u);
    std::thread odd(program, 1u);
    std::thread reader([&] {
        for (int n = 0; n < kSignatureReads; ++n) {
            int32_t rc = -1;
            if (VELMO_ReadID25(device.handle, &rc) != vc::kFlashSignature || rc != RC_OK) ++wrongSignatures;
        }
    });
    even.join();
    odd.join();
    reader.join();
    EXPECT_EQ(failures.load(), 0);
    EXPECT_EQ(wrongSignatures.load(), 0);
    int lost = 0;
    for (uint32_t page = 0; page < 2 * kPagesEach; ++page)
        for (uint32_t i = 0; i < 256; ++i) lost += vc::GetFlash(device.id, 0x10000 + 256 * page + i) != byteOf(page, i);
    EXPECT_EQ(lost, 0);
    ExpectNoProtocolErrors(device, "flash");
}

}  // namespace
}  // namespace velmo::test
