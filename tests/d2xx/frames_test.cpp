// Frames on both command channels, sent as bytes and read back as bytes:
// every kind stored or answered, checksums checked, the WS flag following
// incomplete, rejected and accepted frames.
#include "d2xx_fixture.h"

namespace d2xx_test {
namespace {

using velmo::vc::GetParam;
using velmo::vc::SetParam;

// Sends command frames as register writes and checks three views of the result: parameters through
// GetParam, replies through the RB FIFO, and the log through DecodeFrames. A frame is a header,
// optional further words and a checksum that is the 16-bit sum of the words before it. FrameBytes
// appends that sum unless its last argument is false, which lets a test send a wrong one. Reply
// words leave the FIFO as they are read, so ReplyWord has to be called in reply order, data first
// and checksum last.
class FramesTest : public D2xxTest {
protected:
    uint16_t ReplyWord(uint16_t port) {
        Send(ReadWord(port));
        const Bytes b = Receive(2);
        // The low byte comes first. A short reply gives 0xFFFF, which a test expecting that very
        // value could not tell from data.
        return b.size() == 2 ? uint16_t(b[0] | b[1] << 8) : 0xFFFF;
    }
};

TEST_F(FramesTest, SixteenBitWriteOfTheWorkedExampleIsStored) {
    // Value 1000 to address 5 of axis 2 on channel 0.
    const Bytes frame = {101, 128, 0, 5, 136, 101, 128, 0, 232, 3, 101, 128, 0, 237, 139};
    EXPECT_EQ(frame, FrameBytes(kChannel0, {0x8805, 1000}));
    Send(frame);
    EXPECT_EQ(GetParam(m_id, 2, 5), 1000);
    EXPECT_EQ(GetParam(m_id, 1, 5), 0);
    EXPECT_EQ(WsStatus(), 0);
    const auto frames = velmo::vc::DecodeFrames(velmo::vc::GetLog(m_id));
    ASSERT_EQ(frames.size(), 1u);
    EXPECT_EQ(frames[0].kind, velmo::vc::FrameKind::Write16);
    EXPECT_EQ(frames[0].axis, 2);
    EXPECT_EQ(frames[0].address, 5);
    EXPECT_EQ(frames[0].data, (std::vector<uint16_t>{1000}));
    EXPECT_TRUE(frames[0].checksumGood);
}

struct WriteCase {
    const char *name;
    // The list only refers to an array that lives as long as the table it is initialised in, so a
    // WriteCase copied out of the table must not outlive it.
    std::initializer_list<uint16_t> words;  // without checksum
    int axis, address;
    std::vector<uint16_t> stored;  // words from address on
};

TEST_F(FramesTest, EveryWriteKindStoresItsWordsOnEitherChannel) {
    const WriteCase cases[] = {
        {"32-bit write of -1", {0xA006, 0xFFFF, 0xFFFF}, 0, 6, {0xFFFF, 0xFFFF}},
        {"64-bit write, least significant word first",
         {0xEC1E, 0x1111, 0x2222, 0x5555, 0x6666},
         3,
         30,
         {0x1111, 0x2222, 0x5555, 0x6666}},
        {"block of 1, 2, 3 to axis 1 address 400", {0xC402, 0xC190, 1, 2, 3}, 1, 400, {1, 2, 3}},
        {"block of one word", {0xC000, 0xC000 + 360, 42}, 0, 360, {42}},
    };
    for (uint16_t port : {kChannel0, kChannel1}) {
        for (const WriteCase &c : cases) {
            velmo::vc::ResetController(m_id);
            Send(FrameBytes(port, c.words));
            for (size_t i = 0; i < c.stored.size(); ++i)
                EXPECT_EQ(GetParam(m_id, c.axis, c.address + int(i)), c.stored[i]) << c.name << " " << port;
            EXPECT_EQ(GetParam(m_id, c.axis, c.address + int(c.stored.size())), 0) << c.name;
            EXPECT_EQ(WsStatus(), 0) << c.name;
        }
    }
    // The block's checksum of the worked example.
    EXPECT_EQ(FrameBytes(kChannel0, {0xC402, 0xC190, 1, 2, 3}),
              FrameBytes(kChannel0, {0xC402, 0xC190, 1, 2, 3, 0x8598}, false));
}

struct ReadCase {
    const char *name;
    uint16_t header;
    int axis, address;
    std::vector<uint16_t> data;
};

TEST_F(FramesTest, ReadRequestsAreAnsweredWithDataAndChecksumOnTheirChannel) {
    const ReadCase cases[] = {
        {"16-bit", 0x0805, 2, 5, {1000}},
        {"16-bit, axis 7 address 1023", 0x1FFF, 7, 1023, {0xBEEF}},
        {"32-bit, low word first", 0x2408, 1, 8, {0x5678, 0x1234}},
        {"64-bit, least significant word first", 0x6009, 0, 9, {1, 0, 5, 0}},
    };
    for (uint16_t port : {kChannel0, kChannel1}) {
        for (const ReadCase &c : cases) {
            uint16_t sum = c.header;
            for (size_t i = 0; i < c.data.size(); ++i) {
                SetParam(m_id, c.axis, c.address + int(i), c.data[i]);
                sum = uint16_t(sum + c.data[i]);
            }
            Send(FrameBytes(port, {c.header}));
            EXPECT_EQ(WsStatus(), 0) << c.name;
            EXPECT_EQ(velmo::vc::RbFifoWords(m_id, port == kChannel1), int(c.data.size() + 1)) << c.name;
            for (uint16_t w : c.data) EXPECT_EQ(ReplyWord(port), w) << c.name << " " << port;
            EXPECT_EQ(ReplyWord(port), sum) << c.name;
            EXPECT_EQ(velmo::vc::RbFifoWords(m_id, 0) + velmo::vc::RbFifoWords(m_id, 1), 0) << c.name;
        }
    }
}

TEST_F(FramesTest, DwordReadsTakeTwoReplyWordsLowFirst) {
    SetParam(m_id, 0, 20, 0x5678);
    SetParam(m_id, 0, 21, 0x1234);
    Send(FrameBytes(kChannel0, {0x2014}));
    Send(ReadDword(kChannel0));
    EXPECT_EQ(Receive(4), (Bytes{0x78, 0x56, 0x34, 0x12}));
    EXPECT_EQ(ReplyWord(kChannel0), uint16_t(0x2014 + 0x5678 + 0x1234));
}

TEST_F(FramesTest, BadChecksumIsRejectedAndLeavesTheWsFlagSet) {
    for (uint16_t port : {kChannel0, kChannel1}) {
        const uint16_t flag = port == kChannel0 ? 0x0002 : 0x0001;
        Send(FrameBytes(port, {0x8805, 1000, 0x8BEE}, false));
        EXPECT_EQ(GetParam(m_id, 2, 5), 0);
        EXPECT_EQ(WsStatus(), flag);
        EXPECT_EQ(WsStatus(), flag) << "the flag stays set";
        // The next good frame is taken and clears it.
        Send(FrameBytes(port, {0x8805, 1000}));
        EXPECT_EQ(GetParam(m_id, 2, 5), 1000);
        EXPECT_EQ(WsStatus(), 0);
        SetParam(m_id, 2, 5, 0);
    }
    EXPECT_EQ(velmo::vc::GetProtocolErrors(m_id).badChecksum, 2u);
}

TEST_F(FramesTest, WsFlagIsSetWhileAFrameIsIncomplete) {
    Send(WriteWord(kChannel1, 0x8805));
    EXPECT_EQ(WsStatus(), 0x0001);
    Send(WriteWord(kChannel0, 0x8000 + 360));
    EXPECT_EQ(WsStatus(), 0x0003);
    EXPECT_EQ(velmo::vc::CdFifoWords(m_id, 1), 1);
    Send(WriteWord(kChannel1, 1000));
    Send(WriteWord(kChannel1, 0x8BED));
    EXPECT_EQ(WsStatus(), 0x0002);
    EXPECT_EQ(GetParam(m_id, 2, 5), 1000);
    // A frame split over writes is one frame.
    Send(WriteWord(kChannel0, 7));
    Send(WriteWord(kChannel0, uint16_t(0x8000 + 360 + 7)));
    EXPECT_EQ(WsStatus(), 0);
    EXPECT_EQ(GetParam(m_id, 0, 360), 7);
}

TEST_F(FramesTest, RejectedRequestGetsNoReply) {
    Send(FrameBytes(kChannel0, {0x0805, 0x0806}, false));
    EXPECT_EQ(velmo::vc::RbFifoWords(m_id, 0), 0);
    EXPECT_EQ(WsStatus(), 0x0002);
}

TEST_F(FramesTest, DecodedFramesShowWhatTheControllerSaw) {
    Send(FrameBytes(kChannel1, {0xC402, 0xC190, 1, 2, 3}));
    Send(FrameBytes(kChannel0, {0x4000}));
    Send(FrameBytes(kChannel0, {0x8805, 1, 0}, false));
    Send(WriteWord(kChannel0, 0x8805));  // incomplete: left out
    const auto frames = velmo::vc::DecodeFrames(velmo::vc::GetLog(m_id));
    ASSERT_EQ(frames.size(), 3u);
    EXPECT_EQ(frames[0].channel, 1);
    EXPECT_EQ(frames[0].kind, velmo::vc::FrameKind::Block);
    EXPECT_EQ(frames[0].axis, 1);
    EXPECT_EQ(frames[0].address, 400);
    EXPECT_EQ(frames[0].data, (std::vector<uint16_t>{1, 2, 3}));
    EXPECT_EQ(frames[0].checksum, 0x8598);
    EXPECT_EQ(frames[0].words, (std::vector<uint16_t>{0xC402, 0xC190, 1, 2, 3, 0x8598}));
    EXPECT_EQ(frames[1].kind, velmo::vc::FrameKind::Trigger);
    EXPECT_TRUE(frames[1].checksumGood);
    EXPECT_TRUE(frames[1].data.empty());
    EXPECT_FALSE(frames[2].checksumGood);
}

// Each kind by its header bits 15-13, written out here: a read request is
// its header and checksum, a write carries its data words.
TEST_F(FramesTest, DecodedFramesNameEveryKindByItsHeader) {
    using K = velmo::vc::FrameKind;
    const struct {
        std::initializer_list<uint16_t> words;
        K kind;
    } cases[] = {
        {{0x0070}, K::Read16},           {{0x2070}, K::Read32},
        {{0x4070}, K::Trigger},          {{0x6070}, K::Read64},
        {{0x8070, 1}, K::Write16},       {{0xA070, 1, 2}, K::Write32},
        {{0xC000, 0xC070, 1}, K::Block}, {{0xE070, 1, 2, 3, 4}, K::Write64},
    };
    for (const auto &c : cases) Send(FrameBytes(kChannel0, c.words));
    const auto frames = velmo::vc::DecodeFrames(velmo::vc::GetLog(m_id));
    ASSERT_EQ(frames.size(), std::size(cases));
    for (size_t i = 0; i < std::size(cases); ++i) {
        EXPECT_EQ(frames[i].kind, cases[i].kind) << i;
        EXPECT_EQ(frames[i].address, 0x70) << i;
        EXPECT_TRUE(frames[i].checksumGood) << i;
    }
}

TEST_F(FramesTest, DecodedFramesStartAfreshAtAResetAsTheControllerDoes) {
    Send(WriteWord(kChannel0, 0x8805));  // a frame cut short ...
    Send(WriteByte(kReset, 0x5A));       // ... by a reset
    Send(FrameBytes(kChannel0, {0x8000 + 360, 9}));
    EXPECT_EQ(GetParam(m_id, 0, 360), 9);
    const auto frames = velmo::vc::DecodeFrames(velmo::vc::GetLog(m_id));
    ASSERT_EQ(frames.size(), 1u);
    EXPECT_EQ(frames[0].address, 360);
    EXPECT_EQ(frames[0].data, (std::vector<uint16_t>{9}));
    EXPECT_TRUE(frames[0].checksumGood);
}

}  // namespace
}  // namespace d2xx_test
