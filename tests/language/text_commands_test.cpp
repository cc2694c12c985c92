// wr, rd and wt lines through the library's exports: the frames the
// virtual controller saw, the values read back, and the refusals.
#include "language_fixture.h"

#include <string>
#include <vector>

namespace velmo::test {
namespace {

// One line that must be accepted. The channel is the argument given to the call, while the "c"
// number in the frame is where it went out; the two can differ.
struct Accepted {
    const char *line;
    int channel;
    const char *frame;  // the one frame the line sends
};

using WriteLines = LanguageTest;
using ReadLines = LanguageTest;
using TriggerLines = LanguageTest;

TEST_F(WriteLines, EachLineSendsOneFrame) {
    // Tokens are command, name, value and optional axis, which defaults to 0; later tokens are
    // ignored. Only the first two letters of the command count, in either case, so "write" passes.
    // Values are cut to the parameter's width and sent low word first: 70000 is 0x11170 and goes
    // out as 1170 0001, 65537 becomes 1 in 16 bits, and 4294967301 (2^32 + 5) becomes 5. "&pos"
    // stands for the address of pos, 112 or 0x70. Channel arguments such as 255, 256 and -1 are
    // mapped to 0 or 1, not refused.
    const Accepted cases[] = {
        {"wr tgpos 5000 0", 0, "c0 W32 a0 @7 [1388 0000]"},
        {"wr tgpos 5000 2", 0, "c0 W32 a2 @7 [1388 0000]"},
        {"wr mov -1 0", 1, "c1 W16 a0 @14 [FFFF]"},
        {"wr waitfilt ffffh", 0, "c0 W16 a0 @479 [FFFF]"},
        {"wr jog 20h 1", 0, "c0 W16 a1 @84 [0020]"},
        {"wr gear &pos 1", 0, "c0 W16 a1 @17 [0070]"},
        {"wr gear &tgv", 0, "c0 W16 a0 @17 [0002]"},
        {"WR tgvel 5", 0, "c0 W32 a0 @2 [0005 0000]"},
        {"Wr tgvel 5", 0, "c0 W32 a0 @2 [0005 0000]"},
        {"write tgvel 5", 0, "c0 W32 a0 @2 [0005 0000]"},
        {"wr\ttgvel\r\n5\n", 0, "c0 W32 a0 @2 [0005 0000]"},
        {"wr tgv 5 7", 0, "c0 W32 a7 @2 [0005 0000]"},
        {"wr tgvel 1Ah 0", 0, "c0 W32 a0 @2 [001A 0000]"},
        {"wr tgvel -1", 0, "c0 W32 a0 @2 [FFFF FFFF]"},
        {"wr tgvel 100 3 and more tokens", 0, "c0 W32 a3 @2 [0064 0000]"},
        {"wr jerk 65537", 0, "c0 W16 a0 @13 [0001]"},
        {"wr tgvel 4294967301", 0, "c0 W32 a0 @2 [0005 0000]"},
        {"wr delayus 70000", 0, "c0 W32 a0 @704 [1170 0001]"},
        {"wr aiolat 3", 255, "c1 W16 a0 @682 [0003]"},
        {"wr clraiolat 3", 256, "c0 W16 a0 @682 [0003]"},
        {"wr status 0", -1, "c1 W16 a0 @106 [0000]"},
    };
    for (const Accepted &c : cases) {
        SCOPED_TRACE(c.line);
        // SetUp clears the log once per test, so each case must clear it again for Frames() to
        // hold its own frame alone.
        vc::ClearLog(m_id);
        EXPECT_EQ(VELMO_WRParamStr(m_handle, c.line, c.channel), RC_OK);
        EXPECT_EQ(Frames(), std::vector<std::string>{c.frame});
    }
}

TEST_F(WriteLines, FrameBytesOnTheWire) {
    // The checksum is the 16-bit sum of the words before it: 0xA007 + 0x1388 + 0 = 0xB38F. Each
    // word travels low byte first.
    ASSERT_EQ(VELMO_WRParamStr(m_handle, "wr tgpos 5000 0", 0), RC_OK);
    // Header 0xA007, 5000 low and high half, checksum 0xB38F; each word one
    // CMD_WRITE_WORD to channel address 128, all in one write.
    const std::vector<uint8_t> frame = {101, 128, 0, 0x07, 0xA0, 101, 128, 0, 0x88, 0x13,
                                        101, 128, 0, 0x00, 0x00, 101, 128, 0, 0x8F, 0xB3};
    // The log can also hold the status polls that accompany a write, so exact matches are counted.
    // A result of 1 rules out a repeated frame as well as a missing one.
    int found = 0;
    for (const vc::Transfer &write : vc::Writes(vc::GetLog(m_id))) {
        found += write.out == frame;
    }
    EXPECT_EQ(found, 1);
}

TEST_F(WriteLines, ValuesLandInTheControllersMemory) {
    ASSERT_EQ(VELMO_WRParamStr(m_handle, "wr tgpos -5000 2", 0), RC_OK);
    // The controller stores the two's complement pattern, here 0xFFFFEC78, which the cast
    // reproduces.
    EXPECT_EQ(vc::GetParam32(m_id, 2, 7), static_cast<uint32_t>(-5000));
    ASSERT_EQ(VELMO_WRParamStr(m_handle, "wr gear &pos 1", 0), RC_OK);
    EXPECT_EQ(vc::GetParam(m_id, 1, 17), 112);
}

// The refusals cover the command, a missing value, unknown or read-only names, number syntax and
// the axis. The axis must be a single digit from 0 to 7, so "10" is refused and not read as axis
// 1.
TEST_F(WriteLines, MalformedLinesAreRefusedBeforeAnythingIsSent) {
    // 127 characters is the longest token accepted. The 128-character string is tried below in
    // each position: as value, as name and as command.
    const std::string longest(127, '0');
    const std::string tooLong(128, '0');
    const std::string lines[] = {
        "",
        "   ",
        "rw tgvel 5",
        "wt tgvel 5",
        "xx tgvel 5",
        "w tgvel 5",
        "wr",
        "wr ",
        "wr tgvel",
        "wr tgvel ",
        "wr TGVEL 5",
        "wr nosuch 5",
        "wr curvel 10 0",
        "wr pos 1",
        "wr vel 1",
        "wr delayout 1",
        "wr gear &nosuch 1",
        "wr gear & 1",
        "wr gear &POS 1",
        "wr tgvel 1.5 0",
        "wr tgvel 12x 0",
        "wr tgvel 1A 0",
        "wr tgvel +5",
        "wr tgvel -10h",
        "wr tgvel 100 10",
        "wr tgvel 100 -1",
        "wr tgvel 100 8",
        "wr tgvel 100 9",
        "wr tgvel 100 x",
        "wr tgvel " + tooLong,
        "wr " + tooLong + " 5",
        tooLong + " tgvel 5",
    };
    for (const std::string &line : lines) {
        SCOPED_TRACE(line);
        EXPECT_EQ(VELMO_WRParamStr(m_handle, line.c_str(), 0), RC_BAD_ARGUMENT);
        // The log is not cleared between lines: even a purge caused by one refused line would fail
        // this check from there on.
        EXPECT_TRUE(NothingSent());
    }
    // The longest token that fits is still read.
    EXPECT_EQ(VELMO_WRParamStr(m_handle, ("wr tgvel " + longest.substr(1) + "9").c_str(), 0), RC_OK);
    // Dropping one zero before appending the 9 keeps the token at exactly 127 characters, and its
    // leading zeros do not change the value.
    EXPECT_EQ(Frames(), std::vector<std::string>{"c0 W32 a0 @2 [0009 0000]"});
    EXPECT_EQ(VELMO_WRParamStr(m_handle, nullptr, 0), RC_BAD_ARGUMENT);
}

// The line is parsed before the handle is used. With a null handle a well-formed line therefore
// yields the driver's error, while a malformed one still yields RC_BAD_ARGUMENT.
TEST_F(WriteLines, NullHandleComesBackFromTheLink) {
    EXPECT_EQ(VELMO_WRParamStr(nullptr, "wr tgvel 5", 0), RC_DEVICE_ERROR);
    EXPECT_EQ(VELMO_WRParamStr(nullptr, "wr tgvel", 0), RC_BAD_ARGUMENT);
    int32_t value = 77;
    EXPECT_EQ(VELMO_RDParamStr(nullptr, "rd tgvel", &value, 0), RC_DEVICE_ERROR);
    EXPECT_EQ(VELMO_RDParamStr(nullptr, "rd tgvel 8", &value, 0), RC_BAD_ARGUMENT);
    // Neither the failed transfer nor the refused line may write to the caller's variable.
    EXPECT_EQ(value, 77);
    EXPECT_EQ(VELMO_WTParamStr(nullptr, "wt proffin 2"), RC_DEVICE_ERROR);
    EXPECT_EQ(VELMO_WTParamStr(nullptr, "wt nosuch 2"), RC_BAD_ARGUMENT);
}

TEST_F(WriteLines, AcceptedLinesReturnWhatTheLinkReports) {
    vc::StickCdHalfFull(m_id, 1, vc::kForever);
    EXPECT_EQ(VELMO_WRParamStr(m_handle, "wr mov -1 0", 1), RC_COMMAND_FIFO_FULL);
    EXPECT_TRUE(Frames().empty());
    EXPECT_EQ(VELMO_WRParamStr(m_handle, "wr mov -1 0", 0), RC_OK);  // channel 0 has room

    vc::ClearFaults(m_id);
    // The frame just accepted on channel 0 has to leave the log, or the count below would be 5
    // instead of 4.
    vc::ClearLog(m_id);
    vc::StickWsFlag(m_id, 0, vc::kForever);
    EXPECT_EQ(VELMO_WRParamStr(m_handle, "wr tgvel 5", 0), RC_NOT_ACKNOWLEDGED);
    EXPECT_EQ(Frames().size(), 4u);  // the same frame, four attempts
}

TEST_F(ReadLines, RequestKindFollowsTheType) {
    // The dictionary type picks the request width: types 1 and 3 (delayout, actvel) are read as 16
    // bits, types 4 and 5 (delayus, pos) as 32. This is why address 704 appears with both R16 and
    // R32.
    const Accepted cases[] = {
        {"rd tgvel 0", 0, "c0 R32 a0 @2 []"},    {"rd pos 1", 0, "c0 R32 a1 @112 []"},
        {"RD pos", 1, "c1 R32 a0 @112 []"},      {"rDx jerk 7", 0, "c0 R16 a7 @13 []"},
        {"rd curvel 0", 0, "c0 R32 a0 @91 []"},  {"rd actvel 2 trailing", 0, "c0 R16 a2 @93 []"},
        {"rd delayout", 0, "c0 R16 a0 @704 []"}, {"rd delayus", 0, "c0 R32 a0 @704 []"},
    };
    for (const Accepted &c : cases) {
        SCOPED_TRACE(c.line);
        vc::ClearLog(m_id);
        int32_t value[2] = {0, 0};
        EXPECT_EQ(VELMO_RDParamStr(m_handle, c.line, value, c.channel), RC_OK);
        EXPECT_EQ(Frames(), std::vector<std::string>{c.frame});
    }
}

TEST_F(ReadLines, StoresTheWidthOfTheType) {
    vc::SetParam32(m_id, 1, 7, 0x12345678);
    int32_t value = 0;
    ASSERT_EQ(VELMO_RDParamStr(m_handle, "rd tgpos 1", &value, 0), RC_OK);
    EXPECT_EQ(value, 0x12345678);

    vc::SetParam(m_id, 0, 13, 0x1234);
    // On a little-endian host the 16-bit store replaces the low half only. A caller that reads a
    // 16-bit parameter into a 32-bit variable must clear the variable first, or old upper bits
    // remain in the result.
    uint32_t word = 0xAAAA0000u;
    ASSERT_EQ(VELMO_RDParamStr(m_handle, "rd jerk 0", &word, 0), RC_OK);
    EXPECT_EQ(word, 0xAAAA1234u);  // a 16-bit parameter leaves the upper half alone
}

TEST_F(ReadLines, MalformedLinesAreRefusedBeforeAnythingIsSent) {
    int32_t value = 77;
    // "read pos" fails although "write" is accepted for writes, because its first two letters are
    // "re" and not "rd".
    for (const char *line : {"", "dr pos", "rd", "rd ", "rd nosuch", "rd POS", "rd pos 8", "rd pos 12", "rd pos -1",
                             "wr pos", "rt pos", "read pos"}) {
        SCOPED_TRACE(line);
        EXPECT_EQ(VELMO_RDParamStr(m_handle, line, &value, 0), RC_BAD_ARGUMENT);
        EXPECT_TRUE(NothingSent());
        EXPECT_EQ(value, 77);
    }
    EXPECT_EQ(VELMO_RDParamStr(m_handle, "rd pos", nullptr, 0), RC_BAD_ARGUMENT);
    EXPECT_TRUE(NothingSent());
}

TEST_F(TriggerLines, AlwaysOnChannelOne) {
    // The call takes no channel, so the channel column is unused here. Read-only names such as
    // delayout are valid, since a trigger writes no value, and proffin and fin resolve to the same
    // address.
    const Accepted cases[] = {
        {"wt proffin 2", 0, "c1 TRG a2 @95 []"},
        {"WT delayout", 0, "c1 TRG a0 @704 []"},
        {"wtx fin 7 x y", 0, "c1 TRG a7 @95 []"},
        {"wt mov", 0, "c1 TRG a0 @14 []"},
    };
    for (const Accepted &c : cases) {
        SCOPED_TRACE(c.line);
        vc::ClearLog(m_id);
        EXPECT_EQ(VELMO_WTParamStr(m_handle, c.line), RC_OK);
        EXPECT_EQ(Frames(), std::vector<std::string>{c.frame});
    }
}

TEST_F(TriggerLines, MalformedLinesAreRefusedBeforeAnythingIsSent) {
    for (const char *line :
         {"", "wt", "wt ", "tw proffin", "wr proffin 2", "wt nosuch", "wt proffin 9", "wt proffin 22"}) {
        SCOPED_TRACE(line);
        EXPECT_EQ(VELMO_WTParamStr(m_handle, line), RC_BAD_ARGUMENT);
        EXPECT_TRUE(NothingSent());
    }
}

}  // namespace
}  // namespace velmo::test
