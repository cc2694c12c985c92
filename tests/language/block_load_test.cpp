// LD lines: one block frame in one USB write, words by the types of the
// entries that follow the first name, consecutive addresses.
#include "language_fixture.h"

#include <string>
#include <vector>

namespace velmo::test {
namespace {

using BlockLoad = LanguageTest;

struct Load {
    const char *line;
    int channel;
    const char *frame;
};

TEST_F(BlockLoad, RunsBecomeOneBlockFrame) {
    const Load cases[] = {
        {"LD tgvel 1 5", 0, "c0 BLK a0 @2 [0005 0000]"},
        {"LD tgvel 2 100 200", 0, "c0 BLK a0 @2 [0064 0000 00C8]"},
        {"LD ratio 2 7 9", 0, "c0 BLK a0 @18 [0007 0000 0009]"},  // not to xerr's 59
        {"LD clrsw 2 1 2 5", 1, "c1 BLK a5 @88 [0001 0002]"},     // across the 88/531 seam
        {"LD aiolat 2 -1 1h", 0, "c0 BLK a0 @682 [FFFF 0001]"},
        {"LD mov 2 3 4", 0, "c0 BLK a0 @14 [0003 0004]"},  // mov, then profile
        {"LD dlu 1 70000", 0, "c0 BLK a0 @704 [1170 0001]"},
        {"LD tgvel 12 1 2 3 4 5 6 7 8 9 10 11 -2 3", 0,
         "c0 BLK a3 @2 [0001 0000 0002 0003 0000 0004 0000 0005 0000 0006 0000 0007 0008 0009 000A 000B FFFE FFFF]"},
        {"LD waitfilt 10 1 2 3 4 5 6 7 8 9 10", 0,
         "c0 BLK a0 @479 [0001 0002 0003 0004 0005 0006 0007 0008 0009 000A]"},
        {"LD tgvel 1x 5 7 ignored", 0, "c0 BLK a7 @2 [0005 0000]"},  // the count is read as a decimal
        {"LD tgvel 1 5", 0x100, "c0 BLK a0 @2 [0005 0000]"},         // the flag's lowest byte counts
        {"LD tgvel 1 5", -1, "c1 BLK a0 @2 [0005 0000]"},
    };
    for (const Load &c : cases) {
        SCOPED_TRACE(c.line);
        vc::ClearLog(m_id);
        EXPECT_EQ(VELMO_LDParamStr(m_handle, c.line, c.channel), RC_OK);
        EXPECT_EQ(Frames(), std::vector<std::string>{c.frame});
        // No purge, no status polls: the whole load is one USB write.
        const std::vector<vc::Transfer> log = vc::GetLog(m_id);
        ASSERT_EQ(log.size(), 1u);
        EXPECT_EQ(log[0].call, vc::Call::Write);
    }
}

TEST_F(BlockLoad, FrameBytesOnTheWire) {
    ASSERT_EQ(VELMO_LDParamStr(m_handle, "LD tgvel 2 100 200", 1), RC_OK);
    // Header 0xC002 (3 words), address word 0xC002, 100, 0, 200, checksum
    // 0x8130, each word one CMD_WRITE_WORD to channel address 132.
    const std::vector<vc::Transfer> log = vc::GetLog(m_id);
    ASSERT_EQ(log.size(), 1u);
    EXPECT_EQ(log[0].out,
              (std::vector<uint8_t>{101, 132, 0, 0x02, 0xC0, 101, 132, 0, 0x02, 0xC0, 101, 132, 0, 0x64, 0x00,
                                    101, 132, 0, 0x00, 0x00, 101, 132, 0, 0xC8, 0x00, 101, 132, 0, 0x30, 0x81}));
}

TEST_F(BlockLoad, WordsReachConsecutiveAddresses) {
    ASSERT_EQ(VELMO_LDParamStr(m_handle, "LD clrsw 2 11 22 1", 0), RC_OK);
    EXPECT_EQ(vc::GetParam(m_id, 1, 88), 11);
    EXPECT_EQ(vc::GetParam(m_id, 1, 89), 22);
    EXPECT_EQ(vc::GetParam(m_id, 1, 531), 0);
}

TEST_F(BlockLoad, MalformedLoadsAreRefusedBeforeAnythingIsSent) {
    const std::string tooLong(128, '1');
    const std::string lines[] = {
        "ld tgvel 1 5",
        "Ld tgvel 1 5",
        "LDX tgvel 1 5",
        "LD",
        "LD ",
        "LD tgvel",
        "LD tgvel ",
        "LD tgvel 1",
        "LD tgvel 0 5",
        "LD tgvel -1 5",
        "LD tgvel x 5",
        "LD nosuch 1 5",
        "LD TGVEL 1 5",
        "LD tgvel 3 100 200",  // the third value is missing
        "LD tgvel 2 100 200x",
        "LD tgvel 1 &pos",     // no & form in a load
        "LD curvel 1 5",       // read-only
        "LD clraiolat 2 1 2",  // runs into curvel
        "LD giod 2 1 2",       // runs into runtime
        "LD tgvel 1 5 8",      // axis 8 does not fit the frame
        "LD tgvel 1 5 12",
        "LD dlu 2 1 2",    // dlo is read-only, and the last entry
        "LD dlu 3 1 2 3",  // past entry 163
        "LD tgvel 165 1",
        "LD tgvel 2147483648 1",
        "LD tgvel 1 " + tooLong,
    };
    for (const std::string &line : lines) {
        SCOPED_TRACE(line);
        EXPECT_EQ(VELMO_LDParamStr(m_handle, line.c_str(), 0), RC_BAD_ARGUMENT);
        EXPECT_TRUE(NothingSent());
    }
    EXPECT_EQ(VELMO_LDParamStr(m_handle, nullptr, 0), RC_BAD_ARGUMENT);
}

TEST_F(BlockLoad, ResultIsThatOfTheWrite) {
    EXPECT_EQ(VELMO_LDParamStr(nullptr, "LD tgvel 1 5", 0), RC_DEVICE_ERROR);
    vc::InjectShortWrite(m_id, 4, 1);
    EXPECT_EQ(VELMO_LDParamStr(m_handle, "LD tgvel 1 5", 0), RC_TRANSFER_FAILED);
}

}  // namespace
}  // namespace velmo::test
