// A fixture that talks to the default virtual controller through the FT_*
// functions only, on its manual clock, and builds bus commands and frames
// as plain bytes.
#pragma once

#include "default_controller_test.h"
#include "velmo_d2xx.h"
#include "velmo_virtual.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <initializer_list>
#include <vector>

namespace d2xx_test {

using Bytes = std::vector<uint8_t>;

constexpr uint16_t kChannel0 = 128;
constexpr uint16_t kChannel1 = 132;
constexpr uint16_t kFifoStatus = 136;
constexpr uint16_t kFrameStatus = 140;
constexpr uint16_t kFlashSelect = 125;
constexpr uint16_t kFlashData = 126;
constexpr uint16_t kReset = 127;

inline void Append(Bytes &to, const Bytes &more) { to.insert(to.end(), more.begin(), more.end()); }

inline Bytes WriteByte(uint16_t address, uint8_t value) {
    return {100, uint8_t(address), uint8_t(address >> 8), value};
}
inline Bytes WriteWord(uint16_t address, uint16_t value) {
    return {101, uint8_t(address), uint8_t(address >> 8), uint8_t(value), uint8_t(value >> 8)};
}
inline Bytes ReadByte(uint16_t address) { return {68, uint8_t(address), uint8_t(address >> 8)}; }
inline Bytes ReadWord(uint16_t address) { return {69, uint8_t(address), uint8_t(address >> 8)}; }
inline Bytes ReadDword(uint16_t address) { return {70, uint8_t(address), uint8_t(address >> 8)}; }
inline Bytes StreamByte(uint8_t value) { return {96, value}; }

// The words of a frame, each as a word write to the channel port, the
// checksum appended when `withChecksum`.
inline Bytes FrameBytes(uint16_t port, std::initializer_list<uint16_t> words, bool withChecksum = true) {
    Bytes bytes;
    uint16_t sum = 0;
    for (uint16_t w : words) {
        Append(bytes, WriteWord(port, w));
        sum = uint16_t(sum + w);
    }
    if (withChecksum) Append(bytes, WriteWord(port, sum));
    return bytes;
}

class D2xxTest : public velmo::test::DefaultControllerTest {
protected:
    void SetUp() override {
        DefaultControllerTest::SetUp();
        if (HasFatalFailure()) return;
        // By serial number: a real bridge, when one is attached, comes first.
        char serial[] = "VV000001";
        ASSERT_EQ(FT_OpenEx(serial, FT_OPEN_BY_SERIAL_NUMBER, &m_handle), FT_OK);
        velmo::vc::ClearLog(m_id);
    }

    void Send(const Bytes &bytes) {
        DWORD written = 0;
        ASSERT_EQ(FT_Write(m_handle, const_cast<uint8_t *>(bytes.data()), DWORD(bytes.size()), &written), FT_OK);
        ASSERT_EQ(written, bytes.size());
    }
    Bytes Receive(DWORD count) {
        Bytes bytes(count);
        DWORD got = 0;
        EXPECT_EQ(FT_Read(m_handle, bytes.data(), count, &got), FT_OK);
        bytes.resize(got);
        return bytes;
    }
    uint16_t ReadBusWord(uint16_t address) {
        Send(ReadWord(address));
        const Bytes b = Receive(2);
        EXPECT_EQ(b.size(), 2u);
        return b.size() == 2 ? uint16_t(b[0] | b[1] << 8) : 0xFFFF;
    }
    uint16_t FifoStatus() { return ReadBusWord(kFifoStatus); }
    uint16_t WsStatus() { return ReadBusWord(kFrameStatus); }

    FT_HANDLE m_handle = nullptr;
};

}  // namespace d2xx_test
