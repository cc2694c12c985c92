// Tests over emulated bridges: the testbed is made before the first FT_*
// call, the in-process virtual controllers are removed so that the list
// holds the bridges alone, and every bridge a test plugs in is unplugged
// after it.
#pragma once

#include "usb_testbed.h"
#include "velmo_d2xx.h"
#include "velmo_virtual.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <string>
#include <vector>

namespace velmo::usbemu {

class EmulatedBridge : public ::testing::Test {
protected:
    void SetUp() override {
        Testbed();
        ASSERT_TRUE(UsbTestbed::Active()) << "run under LD_PRELOAD=libumockdev-preload.so.0";
        for (vc::DeviceId id : vc::Controllers()) vc::RemoveController(id);
    }
    void TearDown() override {
        for (FT_HANDLE h : m_handles) FT_Close(h);
        for (Bridge *b : m_plugged) Testbed().Unplug(*b);
    }

    Bridge &Plug(const BridgeDescription &bridge) { return *m_plugged.emplace_back(&Testbed().Plug(bridge)); }
    static BridgeDescription Single(std::string serial = "EMU00001", std::vector<uint8_t> ports = {4}) {
        BridgeDescription bridge;
        bridge.serial = std::move(serial);
        bridge.ports = std::move(ports);
        return bridge;
    }

    // Opens by serial number; closed after the test.
    FT_HANDLE OpenSerial(const std::string &serial) {
        FT_HANDLE h = nullptr;
        EXPECT_EQ(FT_OpenEx(const_cast<char *>(serial.c_str()), FT_OPEN_BY_SERIAL_NUMBER, &h), FT_OK) << serial;
        if (h) m_handles.push_back(h);
        return h;
    }
    void Closed(FT_HANDLE h) { std::erase(m_handles, h); }

    static DWORD Count() {
        DWORD count = 0;
        EXPECT_EQ(FT_ListDevices(&count, nullptr, FT_LIST_NUMBER_ONLY), FT_OK);
        return count;
    }

    static std::vector<uint8_t> Pattern(size_t bytes, uint8_t seed = 0) {
        std::vector<uint8_t> data(bytes);
        for (size_t i = 0; i < bytes; ++i) data[i] = static_cast<uint8_t>(i * 131 + (i >> 8) + seed);
        return data;
    }

    // Reads `bytes` in reads of at most `step`, until a read brings nothing.
    static std::vector<uint8_t> ReadAll(FT_HANDLE h, size_t bytes, size_t step) {
        std::vector<uint8_t> in(bytes);
        size_t got = 0;
        while (got < bytes) {
            DWORD done = 0;
            const auto ask = static_cast<DWORD>(std::min(step, bytes - got));
            if (FT_Read(h, in.data() + got, ask, &done) != FT_OK || done == 0) break;
            got += done;
        }
        in.resize(got);
        return in;
    }

    static long ElapsedMs(std::chrono::steady_clock::time_point since) {
        return static_cast<long>(
            std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - since).count());
    }

private:
    std::vector<Bridge *> m_plugged;
    std::vector<FT_HANDLE> m_handles;
};

}  // namespace velmo::usbemu
