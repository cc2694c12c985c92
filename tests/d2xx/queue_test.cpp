// Channel 1's queue: accepted frames executed in turn, a trigger whose wait
// is unmet holding the rest, the queued words filling the CD FIFO, channel 0
// going on meanwhile, and a reset or an emergency stop emptying it.
#include "d2xx_fixture.h"

namespace d2xx_test {
namespace {

using velmo::vc::GetParam;

// A trigger holds the queue while (word & waitfilt) != (waitequ & waitfilt);
// both are 0xFFFF at power-on, so a wait on a word that holds 0 stays unmet
// until the word is 0xFFFF.
constexpr int kWaitWord = 400;
constexpr uint16_t kWaitTrigger = 0x4000 + kWaitWord;
constexpr int kEmstop = 500;

class QueueTest : public D2xxTest {
protected:
    void Write16(uint16_t port, int axis, int address, uint16_t value) {
        Send(FrameBytes(port, {uint16_t(0x8000 + axis * 1024 + address), value}));
    }
};

TEST_F(QueueTest, FramesBehindAnUnmetWaitWaitAndRunWhenItIsMet) {
    Send(FrameBytes(kChannel1, {kWaitTrigger}));
    Write16(kChannel1, 0, 360, 1);
    Write16(kChannel1, 0, 361, 2);
    EXPECT_EQ(WsStatus(), 0) << "queued frames are accepted";
    EXPECT_EQ(GetParam(m_id, 0, 360), 0);
    EXPECT_EQ(velmo::vc::CdFifoWords(m_id, 1), 2 + 3 + 3);

    // Channel 0 goes on while channel 1 waits.
    Write16(kChannel0, 0, 370, 9);
    EXPECT_EQ(GetParam(m_id, 0, 370), 9);
    velmo::vc::AdvanceClock(m_id, 10000);
    EXPECT_EQ(GetParam(m_id, 0, 360), 0);

    Write16(kChannel0, 0, kWaitWord, 0xFFFF);
    EXPECT_EQ(GetParam(m_id, 0, 360), 1);
    EXPECT_EQ(GetParam(m_id, 0, 361), 2);
    EXPECT_EQ(velmo::vc::CdFifoWords(m_id, 1), 0);
}

TEST_F(QueueTest, ManyLinesBehindAWaitMakeTheCdFifoHalfFull) {
    Send(FrameBytes(kChannel1, {kWaitTrigger}));
    Bytes lines;
    for (int i = 0; i < 84; ++i) Append(lines, FrameBytes(kChannel1, {0x8000 + 360, uint16_t(i)}));
    Send(lines);  // 2 + 252 words
    EXPECT_EQ(FifoStatus() & 0x1000, 0);
    Write16(kChannel1, 0, 360, 84);  // 257
    EXPECT_EQ(FifoStatus() & 0x5000, 0x1000);
    Write16(kChannel0, 0, kWaitWord, 0xFFFF);
    EXPECT_EQ(FifoStatus() & 0x1000, 0);
    EXPECT_EQ(GetParam(m_id, 0, 360), 84);
}

TEST_F(QueueTest, FullCdFifoDropsWords) {
    Send(FrameBytes(kChannel1, {kWaitTrigger}));
    Bytes lines;
    for (int i = 0; i < 170; ++i) Append(lines, FrameBytes(kChannel1, {0x8000 + 360, 1}));
    Send(lines);  // 512 words
    EXPECT_EQ(velmo::vc::CdFifoWords(m_id, 1), 512);
    Write16(kChannel1, 0, 361, 1);
    EXPECT_EQ(velmo::vc::CdFifoWords(m_id, 1), 512);
    EXPECT_EQ(velmo::vc::GetProtocolErrors(m_id).cdOverflow, 3u);
}

TEST_F(QueueTest, ReadRequestOnChannel1IsAnsweredWhenItExecutes) {
    velmo::vc::SetParam(m_id, 0, 360, 77);
    Send(FrameBytes(kChannel1, {kWaitTrigger}));
    Send(FrameBytes(kChannel1, {0x0000 + 360}));
    EXPECT_EQ(velmo::vc::RbFifoWords(m_id, 1), 0);
    EXPECT_EQ(FifoStatus() & 0x0200, 0x0200);
    Write16(kChannel0, 0, kWaitWord, 0xFFFF);
    EXPECT_EQ(velmo::vc::RbFifoWords(m_id, 1), 2);
    Send(ReadWord(kChannel1));
    EXPECT_EQ(Receive(2), (Bytes{77, 0}));
}

TEST_F(QueueTest, ResetRegisterEmptiesTheQueueAndTheFifos) {
    Send(FrameBytes(kChannel1, {kWaitTrigger}));
    Write16(kChannel1, 0, 360, 1);
    Send(FrameBytes(kChannel0, {0x0000 + 360}));
    Send(WriteWord(kChannel0, 0x8000));  // a partial frame
    Send(WriteByte(kReset, 0x5A));
    EXPECT_EQ(velmo::vc::CdFifoWords(m_id, 0), 0);
    EXPECT_EQ(velmo::vc::CdFifoWords(m_id, 1), 0);
    EXPECT_EQ(FifoStatus(), 0x0A00);
    EXPECT_EQ(WsStatus(), 0);
    Write16(kChannel0, 0, kWaitWord, 0xFFFF);
    EXPECT_EQ(GetParam(m_id, 0, 360), 0) << "the queued write is gone";
}

TEST_F(QueueTest, EmergencyStopOnChannel0EmptiesTheQueue) {
    Send(FrameBytes(kChannel1, {kWaitTrigger}));
    Write16(kChannel1, 0, 360, 1);
    Write16(kChannel0, 0, kEmstop, 1);
    EXPECT_EQ(velmo::vc::CdFifoWords(m_id, 1), 0);
    Write16(kChannel0, 0, kWaitWord, 0xFFFF);
    EXPECT_EQ(GetParam(m_id, 0, 360), 0);
}

TEST_F(QueueTest, DelayTriggerHoldsTheQueueForItsDeviceTime) {
    // delayus (704, 32-bit) = 1000 us; the trigger on it starts the delay
    // and waits for delayout (the same word) to read 1.
    constexpr int kDelay = 704;
    Send(FrameBytes(kChannel1, {0xA000 + kDelay, 1000, 0}));
    Send(FrameBytes(kChannel1, {0x8000 + 479, 0x0001}));  // waitfilt
    Send(FrameBytes(kChannel1, {0x8000 + 480, 0x0001}));  // waitequ
    Send(FrameBytes(kChannel1, {0x4000 + kDelay}));
    Write16(kChannel1, 0, 360, 5);
    velmo::vc::AdvanceClock(m_id, 750);
    EXPECT_EQ(GetParam(m_id, 0, 360), 0);
    velmo::vc::AdvanceClock(m_id, 250);
    EXPECT_EQ(GetParam(m_id, 0, 360), 5);
}

}  // namespace
}  // namespace d2xx_test
