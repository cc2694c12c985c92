// The FIFO status and WS status words of both channels, bit by bit.
#include "d2xx_fixture.h"

namespace d2xx_test {
namespace {

// Pins down the status words at the exact fill levels where their bits change. The masks name
// single bits of the FIFO status, and kChannels pairs them with a port so that one loop body
// serves both channels. RequestReplies fills an RB FIFO two words per request, while the CD FIFO
// is filled by holding a frame incomplete. Comparisons are mostly against the whole word, so a
// stray bit of the other channel fails them too.
constexpr uint16_t kCh1RbHalfFull = 0x0100;
constexpr uint16_t kCh1RbEmpty = 0x0200;
constexpr uint16_t kCh0RbHalfFull = 0x0400;
constexpr uint16_t kCh0RbEmpty = 0x0800;
constexpr uint16_t kCh1CdHalfFull = 0x1000;
constexpr uint16_t kCh0CdHalfFull = 0x4000;

struct ChannelBits {
    uint16_t port;
    uint16_t rbHalfFull, rbEmpty, cdHalfFull, wsNotSame;
};
constexpr ChannelBits kChannels[] = {
    {kChannel0, kCh0RbHalfFull, kCh0RbEmpty, kCh0CdHalfFull, 0x0002},
    {kChannel1, kCh1RbHalfFull, kCh1RbEmpty, kCh1CdHalfFull, 0x0001},
};

class StatusWordsTest : public D2xxTest {
protected:
    // `count` 16-bit read requests in one write: two reply words each.
    void RequestReplies(uint16_t port, int count) {
        Bytes bytes;
        for (int i = 0; i < count; ++i) Append(bytes, FrameBytes(port, {uint16_t(0x0000 + 360)}));
        Send(bytes);
    }
};

TEST_F(StatusWordsTest, IdleControllerShowsBothRbFifosEmptyAndNothingElse) {
    EXPECT_EQ(FifoStatus(), kCh0RbEmpty | kCh1RbEmpty);
    EXPECT_EQ(WsStatus(), 0);
}

TEST_F(StatusWordsTest, RbFifoIsHalfFullFrom256Words) {
    for (const ChannelBits &c : kChannels) {
        velmo::vc::ResetController(m_id);
        const uint16_t other = c.port == kChannel0 ? kCh1RbEmpty : kCh0RbEmpty;
        RequestReplies(c.port, 1);
        EXPECT_EQ(FifoStatus(), other) << "not empty, not half full";
        RequestReplies(c.port, 126);  // 254 words
        EXPECT_EQ(FifoStatus(), other);
        Send(ReadWord(c.port));  // 253
        Receive(2);
        EXPECT_EQ(FifoStatus(), other);
        RequestReplies(c.port, 2);  // 257
        EXPECT_EQ(FifoStatus(), other | c.rbHalfFull);
        Send(ReadWord(c.port));  // 256
        Receive(2);
        EXPECT_EQ(FifoStatus(), other | c.rbHalfFull);
        Send(ReadWord(c.port));  // 255
        Receive(2);
        EXPECT_EQ(FifoStatus(), other);
    }
}

TEST_F(StatusWordsTest, RbFifoHolds512WordsAndDropsTheRest) {
    RequestReplies(kChannel0, 257);  // 514 words asked
    EXPECT_EQ(velmo::vc::RbFifoWords(m_id, 0), 512);
    EXPECT_EQ(velmo::vc::GetProtocolErrors(m_id).rbOverflow, 2u);
}

TEST_F(StatusWordsTest, CdFifoIsHalfFullWhileAFrameOf256WordsIsComing) {
    for (const ChannelBits &c : kChannels) {
        velmo::vc::ResetController(m_id);
        // A block of 300 words to address 0: its header, address word and
        // data words arrive one write at a time.
        Bytes start;
        Append(start, WriteWord(c.port, 0xC000 + 299));
        Append(start, WriteWord(c.port, 0xC000));
        for (int i = 0; i < 253; ++i) Append(start, WriteWord(c.port, 1));
        Send(start);  // 255 words
        EXPECT_EQ(FifoStatus() & c.cdHalfFull, 0);
        EXPECT_EQ(WsStatus(), c.wsNotSame);
        Send(WriteWord(c.port, 1));  // 256
        EXPECT_EQ(FifoStatus(), kCh0RbEmpty | kCh1RbEmpty | c.cdHalfFull);
        Bytes rest;
        uint16_t sum = uint16_t(0xC000 + 299 + 0xC000 + 254);
        for (int i = 0; i < 46; ++i) {
            Append(rest, WriteWord(c.port, 1));
            sum = uint16_t(sum + 1);
        }
        Append(rest, WriteWord(c.port, sum));
        Send(rest);
        EXPECT_EQ(FifoStatus(), kCh0RbEmpty | kCh1RbEmpty);
        EXPECT_EQ(WsStatus(), 0);
        EXPECT_EQ(velmo::vc::GetParam(m_id, 0, 299), 1);
    }
}

TEST_F(StatusWordsTest, WordsOfDifferentStatusReadsInOneWriteAreEachAnswered) {
    // A byte read gives the low byte; a dword read gives two reads.
    Bytes bytes = ReadByte(kFifoStatus);
    Append(bytes, ReadDword(kFifoStatus));
    Append(bytes, ReadWord(kFrameStatus));
    Send(bytes);
    // One byte of 0x0A00, then that word twice, then the WS word 0: 1 + 4 + 2 bytes, in the order
    // asked.
    EXPECT_EQ(Receive(7), (Bytes{0x00, 0x00, 0x0A, 0x00, 0x0A, 0x00, 0x00}));
}

}  // namespace
}  // namespace d2xx_test
