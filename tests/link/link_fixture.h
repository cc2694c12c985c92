// An open library handle on a fresh virtual controller (manual clock, empty
// log), and short ways to look at the transfers the controller saw.
#pragma once

#include "library_test.h"
#include "velmo_virtual.h"
#include "velmodll.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <initializer_list>
#include <vector>

namespace velmo::test {

using Bytes = std::vector<uint8_t>;

// The bytes of a CMD_WRITE_WORD of each word to one bus address.
inline Bytes WordWrites(uint16_t address, std::initializer_list<uint16_t> words) {
    Bytes out;
    for (uint16_t w : words)
        out.insert(out.end(), {101, static_cast<uint8_t>(address), static_cast<uint8_t>(address >> 8),
                               static_cast<uint8_t>(w), static_cast<uint8_t>(w >> 8)});
    return out;
}

inline const Bytes kFifoStatusRead{69, 136, 0};
inline const Bytes kFrameStatusRead{69, 140, 0};

class LinkTest : public LibraryTest {
protected:
    void SetUp() override {
        LibraryTest::SetUp();
        vc::ClearStrayLog();
    }
    void TearDown() override {
        VELMO_SethWnd(nullptr);
        LibraryTest::TearDown();
    }

    std::vector<vc::Transfer> Log() const { return vc::GetLog(m_id); }

    // The bytes of every FT_Write, in order.
    std::vector<Bytes> Writes() const {
        std::vector<Bytes> out;
        for (const vc::Transfer &t : vc::Writes(Log())) out.push_back(t.out);
        return out;
    }

    int Count(vc::Call call) const {
        int n = 0;
        for (const vc::Transfer &t : Log()) n += t.call == call;
        return n;
    }

    // FT_Purge calls with exactly this mask.
    int CountPurges(uint32_t mask) const {
        int n = 0;
        for (const vc::Transfer &t : Log()) n += t.call == vc::Call::Purge && t.arg1 == mask;
        return n;
    }

    // FT_Writes whose bytes are exactly `bytes` (a status read, a word read).
    int CountWrites(const Bytes &bytes) const {
        int n = 0;
        for (const Bytes &w : Writes()) n += w == bytes;
        return n;
    }

    std::vector<vc::Frame> Frames() const { return vc::DecodeFrames(Log()); }
};

}  // namespace velmo::test
