// Parameter frames as the controller receives them from VELMO_SetParam and
// VELMO_GetParam: header, data words and checksum, word for word.
#include "link_fixture.h"

#include <climits>

namespace velmo::test {
namespace {

// The frame is the second write of a parameter access: after the CD status
// read of a write, or after the drain's and the CD wait's status reads of a
// read (an empty RB FIFO drains with one status read).
struct FrameCase {
    const char *name;
    bool read;
    int axis, address;
    uint32_t access;
    std::vector<uint16_t> value;  // the words at the value pointer
    int channel;
    Bytes frame;
};

const FrameCase kFrames[] = {
    // H = 0x8000 + 2 * 1024 + 5 = 0x8805; checksum 0x8805 + 0x03E8 = 0x8BED.
    {"16-bit write of 1000 to axis 2 address 5",
     false,
     2,
     5,
     ACCESS_16,
     {1000},
     0,
     {101, 128, 0, 5, 136, 101, 128, 0, 232, 3, 101, 128, 0, 237, 139}},
    {"block of 1, 2, 3 to axis 1 address 400",
     false,
     1,
     400,
     ACCESS_BLOCK + 3,
     {1, 2, 3},
     0,
     WordWrites(128, {0xC402, 0xC190, 1, 2, 3, 0x8598})},
    {"access kind 0x10000002 is a block of 2",
     false,
     0,
     10,
     0x10000002,
     {7, 8},
     0,
     WordWrites(128, {0xC001, 0xC00A, 7, 8, 0x801A})},
    {"trigger of axis 0 address 0", false, 0, 0, ACCESS_TRIGGER, {}, 0, WordWrites(128, {0x4000, 0x4000})},
    {"64-bit write, element 1 = 1, element 0 = 0",
     false,
     0,
     20,
     ACCESS_64,
     {0, 0, 1, 0},
     0,
     WordWrites(128, {0xE014, 1, 0, 0, 0, 0xE015})},
    {"64-bit write puts element 1 first, low words first",
     false,
     3,
     30,
     ACCESS_64,
     {0x5555, 0x6666, 0x1111, 0x2222},
     0,  // element 0 = 0x66665555, element 1 = 0x22221111
     WordWrites(128, {0xEC1E, 0x1111, 0x2222, 0x5555, 0x6666, 0xDB0C})},
    {"32-bit write of -1 wraps the checksum",
     false,
     0,
     6,
     ACCESS_32,
     {0xFFFF, 0xFFFF},
     0,
     WordWrites(128, {0xA006, 0xFFFF, 0xFFFF, 0xA004})},
    {"32-bit write on channel 1",
     false,
     1,
     7,
     ACCESS_32,
     {0x5678, 0x1234},
     1,
     WordWrites(132, {0xA407, 0x5678, 0x1234, 0x0CB3})},
    {"16-bit read request of axis 7 address 1023", true, 7, 1023, ACCESS_16, {0}, 0, WordWrites(128, {0x1FFF, 0x1FFF})},
    {"32-bit read request on channel 1", true, 1, 8, ACCESS_32, {0, 0}, 1, WordWrites(132, {0x2408, 0x2408})},
    {"64-bit read request", true, 0, 9, ACCESS_64, {0, 0, 0, 0}, 0, WordWrites(128, {0x6009, 0x6009})},
};

TEST_F(LinkTest, FramesHaveTheirWordsAndChecksums) {
    for (const FrameCase &c : kFrames) {
        vc::ResetController(m_id);
        vc::ClearLog(m_id);
        std::vector<uint16_t> value = c.value;
        const int32_t rc = c.read ? VELMO_GetParam(m_handle, c.axis, c.address, value.data(), c.access, c.channel)
                                  : VELMO_SetParam(m_handle, c.axis, c.address, value.data(), c.access, c.channel);
        EXPECT_EQ(rc, RC_OK) << c.name;
        const std::vector<Bytes> writes = Writes();
        const size_t frameWrite = c.read ? 2 : 1;
        ASSERT_GT(writes.size(), frameWrite) << c.name;
        EXPECT_EQ(writes[frameWrite], c.frame) << c.name;
    }
}

TEST_F(LinkTest, LargestBlockFillsTheCommandBuffer) {
    std::vector<uint16_t> words(201);
    for (size_t i = 0; i < words.size(); ++i) words[i] = static_cast<uint16_t>(i + 1);
    ASSERT_EQ(VELMO_SetParam(m_handle, 0, 500, words.data(), ACCESS_BLOCK + 201, 0), RC_OK);
    EXPECT_EQ(Writes()[1].size(), 1020u);
    const std::vector<vc::Frame> frames = Frames();
    ASSERT_EQ(frames.size(), 1u);
    EXPECT_TRUE(frames[0].checksumGood);
    EXPECT_EQ(frames[0].data, words);
}

// A block may end at the last address; its words land there and nothing
// wraps round to the low addresses of the axis.
TEST_F(LinkTest, BlocksEndAtAddress1023AtTheLatest) {
    const struct {
        int address;
        uint32_t count;
    } cases[] = {{1008, 16}, {823, 201}, {1023, 1}};
    for (const auto &c : cases) {
        vc::ResetController(m_id);
        const std::vector<uint16_t> low{vc::GetParam(m_id, 1, 0), vc::GetParam(m_id, 1, 1)};
        std::vector<uint16_t> words(c.count);
        for (size_t i = 0; i < words.size(); ++i) words[i] = static_cast<uint16_t>(0x4000 + i);
        ASSERT_EQ(VELMO_SetParam(m_handle, 1, c.address, words.data(), ACCESS_BLOCK + c.count, 0), RC_OK) << c.address;
        EXPECT_EQ(vc::GetParam(m_id, 1, c.address), words.front()) << c.address;
        EXPECT_EQ(vc::GetParam(m_id, 1, 1023), words.back()) << c.address;
        EXPECT_EQ((std::vector<uint16_t>{vc::GetParam(m_id, 1, 0), vc::GetParam(m_id, 1, 1)}), low) << c.address;
    }
}

// Requests whose frame would not fit its fields or the command buffer never
// reach the device, not even as a purge.
TEST_F(LinkTest, OutOfRangeRequestsAreRefusedBeforeAnythingIsSent) {
    const struct {
        const char *name;
        int axis, address;
        uint32_t access;
    } cases[] = {
        {"axis 8", 8, 5, ACCESS_16},
        {"axis -1", -1, 5, ACCESS_16},
        {"address 1024", 0, 1024, ACCESS_32},
        {"address -1", 0, -1, ACCESS_64},
        {"block of 0 words", 0, 5, ACCESS_BLOCK},
        {"block of 202 words", 0, 5, ACCESS_BLOCK + 202},
        {"block of 2^28 - 1 words", 0, 5, 0x1FFFFFFF},
        {"block of 16 from 1023", 1, 1023, ACCESS_BLOCK + 16},
        {"block of 16 from 1009", 1, 1009, ACCESS_BLOCK + 16},
        {"block of 201 from 824", 1, 824, ACCESS_BLOCK + 201},
        {"block of 2 from 1023", 1, 1023, ACCESS_BLOCK + 2},
        // An end past INT_MAX must not wrap round into range.
        {"block of 2 from INT_MAX", 0, INT_MAX, ACCESS_BLOCK + 2},
        {"block of 201 from INT_MAX - 100", 0, INT_MAX - 100, ACCESS_BLOCK + 201},
        {"block of 1 from INT_MAX", 0, INT_MAX, ACCESS_BLOCK + 1},
        {"16-bit at INT_MAX", 0, INT_MAX, ACCESS_16},
        {"block of 2 from INT_MIN", 0, INT_MIN, ACCESS_BLOCK + 2},
    };
    std::vector<uint16_t> value(256, 1);
    for (const auto &c : cases) {
        EXPECT_EQ(VELMO_SetParam(m_handle, c.axis, c.address, value.data(), c.access, 0), RC_BAD_ARGUMENT) << c.name;
        if (c.access == ACCESS_16 || c.access == ACCESS_32 || c.access == ACCESS_64) {
            EXPECT_EQ(VELMO_GetParam(m_handle, c.axis, c.address, value.data(), c.access, 0), RC_BAD_ARGUMENT)
                << c.name;
        }
        EXPECT_TRUE(Log().empty()) << c.name;
    }
    EXPECT_EQ(VELMO_SetParam(m_handle, 0, 5, nullptr, ACCESS_16, 0), RC_BAD_ARGUMENT);
    EXPECT_EQ(VELMO_GetParam(m_handle, 0, 5, nullptr, ACCESS_16, 0), RC_BAD_ARGUMENT);
    EXPECT_TRUE(Log().empty());
    // A trigger has no value.
    EXPECT_EQ(VELMO_SetParam(m_handle, 0, 5, nullptr, ACCESS_TRIGGER, 0), RC_OK);
}

TEST_F(LinkTest, AccessKindThatNamesNoFrameIsRefusedAfterTheWait) {
    uint32_t value = 1;
    EXPECT_EQ(VELMO_SetParam(m_handle, 0, 5, &value, 0x03000000, 0), RC_BAD_ARGUMENT);
    EXPECT_EQ(Count(vc::Call::Purge), 1);
    EXPECT_EQ(Writes(), std::vector<Bytes>{kFifoStatusRead});
    // Without a value too: such a kind reads none.
    vc::ClearLog(m_id);
    EXPECT_EQ(VELMO_SetParam(m_handle, 0, 5, nullptr, 0x03000000, 0), RC_BAD_ARGUMENT);
    EXPECT_EQ(Writes(), std::vector<Bytes>{kFifoStatusRead});

    const uint32_t readRefused[] = {ACCESS_TRIGGER, ACCESS_BLOCK + 1, 0x03000000, 0};
    for (uint32_t access : readRefused) {
        for (void *target : {static_cast<void *>(&value), static_cast<void *>(nullptr)}) {
            vc::ClearLog(m_id);
            EXPECT_EQ(VELMO_GetParam(m_handle, 0, 5, target, access, 0), RC_BAD_ARGUMENT) << std::hex << access;
            // The drain's status read and the CD wait's, no request.
            EXPECT_EQ(Writes(), (std::vector<Bytes>{kFifoStatusRead, kFifoStatusRead})) << std::hex << access;
        }
    }
    EXPECT_EQ(value, 1u);
}

}  // namespace
}  // namespace velmo::test
