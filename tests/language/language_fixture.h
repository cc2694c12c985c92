// A library handle on a fresh virtual controller with a manual clock, and
// the frames that reached it, written out as short readable strings:
// "c<channel> <kind> a<axis> @<address> [data words]".
#pragma once

#include "library_test.h"
#include "velmo_virtual.h"
#include "velmodll.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

namespace velmo::test {

inline const char *KindName(vc::FrameKind kind) {
    switch (kind) {
    case vc::FrameKind::Write16: return "W16";
    case vc::FrameKind::Write32: return "W32";
    case vc::FrameKind::Write64: return "W64";
    case vc::FrameKind::Block: return "BLK";
    case vc::FrameKind::Trigger: return "TRG";
    case vc::FrameKind::Read16: return "R16";
    case vc::FrameKind::Read32: return "R32";
    case vc::FrameKind::Read64: return "R64";
    }
    return "?";
}

inline std::string Describe(const vc::Frame &frame) {
    std::string text = "c" + std::to_string(frame.channel) + " " + KindName(frame.kind) + " a" +
                       std::to_string(frame.axis) + " @" + std::to_string(frame.address) + " [";
    for (size_t i = 0; i < frame.data.size(); ++i) {
        char word[8];
        std::snprintf(word, sizeof word, "%s%04X", i ? " " : "", frame.data[i]);
        text += word;
    }
    return text + "]";
}

class LanguageTest : public LibraryTest {
protected:
    // Every frame the controller saw since SetUp, each with a good checksum.
    std::vector<std::string> Frames() const {
        std::vector<std::string> out;
        for (const vc::Frame &frame : vc::DecodeFrames(vc::GetLog(m_id))) {
            EXPECT_TRUE(frame.checksumGood) << Describe(frame);
            out.push_back(Describe(frame));
        }
        return out;
    }
    // No FT_* call at all reached the controller: not even a purge.
    bool NothingSent() const { return vc::GetLog(m_id).empty(); }
    size_t WriteCount() const { return vc::Writes(vc::GetLog(m_id)).size(); }
};

}  // namespace velmo::test
