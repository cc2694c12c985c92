// The bridge side of a virtual device: read time-outs on the manual clock,
// purging, resetting, the clock itself and the transfer log.
#include "d2xx_fixture.h"

#include <chrono>

namespace d2xx_test {
namespace {

namespace vc = velmo::vc;

class BridgeTest : public D2xxTest {};

TEST_F(BridgeTest, ReadReturnsWhatIsQueuedAndSpendsTheReadTimeoutWhenShort) {
    Send(ReadWord(kFifoStatus));
    const uint64_t before = vc::DeviceTimeMicros(m_id);
    // The status word is two bytes and two are asked for, so the read is complete and the time-out
    // does not come into play.
    EXPECT_EQ(Receive(2), (Bytes{0x00, 0x0A}));
    EXPECT_EQ(vc::DeviceTimeMicros(m_id), before) << "a full read costs no time";
    EXPECT_EQ(Receive(2), Bytes{}) << "nothing queued: FT_OK with 0 bytes";
    EXPECT_EQ(vc::DeviceTimeMicros(m_id), before + 300000) << "the default read time-out";

    // The first value is the read time-out, in milliseconds. One byte is queued and four are asked
    // for, so the read hands over that byte and still spends the full 20 ms: 300000 + 20000 =
    // 320000 microseconds since `before`.
    ASSERT_EQ(FT_SetTimeouts(m_handle, 20, 50), FT_OK);
    Send(ReadByte(kFifoStatus));
    EXPECT_EQ(Receive(4), (Bytes{0x00}));
    EXPECT_EQ(vc::DeviceTimeMicros(m_id), before + 320000);
}

// A host that each time leaves a byte behind: the receive queue moves what
// is left to its front now and then, and the bytes stay in order.
TEST_F(BridgeTest, ReplyBytesStayInOrderWhenTheHostNeverTakesThemAll) {
    constexpr int kRounds = 6;
    constexpr int kPairs = 1000;  // of status reads per write: 4000 reply bytes
    Bytes request;
    for (int i = 0; i < kPairs; ++i) {
        Append(request, ReadWord(kFifoStatus));
        Append(request, ReadWord(kFrameStatus));
    }
    Bytes got;
    for (int round = 0; round < kRounds; ++round) {
        Send(request);
        // Each round queues 4000 bytes and takes 3999, so the remainder grows by one byte a round
        // and a later read starts with bytes of an earlier reply.
        Append(got, Receive(4 * kPairs - 1));
    }
    // Six rounds have left six bytes, one for each; this takes the last of them.
    Append(got, Receive(kRounds));
    Bytes expected;
    // One pair of status reads answers with four bytes, the FIFO status and then the frame status.
    // The two differ, so a lost or swapped byte shows up in the comparison.
    for (int i = 0; i < kRounds * kPairs; ++i) Append(expected, {0x00, 0x0A, 0x00, 0x00});
    EXPECT_EQ(got, expected);
}

TEST_F(BridgeTest, ReadTimeoutIsBackToItsDefaultAtTheNextOpen) {
    ASSERT_EQ(FT_SetTimeouts(m_handle, 20, 50), FT_OK);
    ASSERT_EQ(FT_Close(m_handle), FT_OK);
    ASSERT_EQ(FT_Open(0, &m_handle), FT_OK);
    const uint64_t before = vc::DeviceTimeMicros(m_id);
    // Nothing is queued after the new open, so this read spends exactly the time-out in force: 300
    // ms again, not the 20 ms set before the close.
    Receive(1);
    EXPECT_EQ(vc::DeviceTimeMicros(m_id), before + 300000);
}

TEST_F(BridgeTest, PurgeEmptiesTheReceiveQueueByItsMask) {
    for (DWORD mask : {DWORD(FT_PURGE_TX), DWORD(FT_PURGE_RX), DWORD(FT_PURGE_RX | FT_PURGE_TX)}) {
        Send(ReadWord(kFifoStatus));
        ASSERT_EQ(FT_Purge(m_handle, mask), FT_OK);
        // Only a mask with the RX bit discards the two reply bytes. With TX alone they are still
        // there, and this read takes them, so the next round starts with an empty queue.
        EXPECT_EQ(Receive(2).size(), mask & FT_PURGE_RX ? 0u : 2u) << mask;
    }
}

TEST_F(BridgeTest, ResetDeviceEmptiesTheBridgeButLeavesTheController) {
    // The three sends leave data in three different places, so the checks after the reset can tell
    // the bridge's queue from the controller's own FIFOs.
    Send(FrameBytes(kChannel0, {0x0000 + 360}));  // a reply in the RB FIFO
    Send(ReadWord(kFifoStatus));                  // bytes in the bridge
    Send(WriteWord(kChannel1, 0x8000 + 360));     // a partial frame
    ASSERT_EQ(FT_ResetDevice(m_handle), FT_OK);
    EXPECT_EQ(Receive(2), Bytes{});
    // The two words of the reply and the single word of the unfinished frame are still in the
    // controller; only the bytes already in the bridge are gone.
    EXPECT_EQ(vc::RbFifoWords(m_id, 0), 2);
    EXPECT_EQ(vc::CdFifoWords(m_id, 1), 1);
    EXPECT_EQ(WsStatus(), 0x0001);
}

TEST_F(BridgeTest, ClockMovesInWholeTicksAndKeepsTheRest) {
    const uint64_t start = vc::DeviceTimeMicros(m_id);
    // A tick is 250 microseconds. 100 alone completes none; three times 100 makes one tick with 50
    // left over, and 200 more completes the second, so the time reads 0, 250 and then 500.
    vc::AdvanceClock(m_id, 100);
    EXPECT_EQ(vc::DeviceTimeMicros(m_id), start);
    vc::AdvanceClock(m_id, 100);
    vc::AdvanceClock(m_id, 100);
    EXPECT_EQ(vc::DeviceTimeMicros(m_id), start + 250);
    vc::AdvanceClock(m_id, 200);  // 50 kept + 200
    EXPECT_EQ(vc::DeviceTimeMicros(m_id), start + 500);
}

TEST_F(BridgeTest, RealTimeClockNeverRunsAheadOfTheWallClock) {
    // Taken before the switch, so that the measured wall time also covers the switch itself and is
    // not shorter than the span in which the device clock could start running.
    const auto wallStart = std::chrono::steady_clock::now();
    vc::SetClockMode(m_id, vc::ClockMode::RealTime);
    const uint64_t start = vc::DeviceTimeMicros(m_id);
    for (int i = 0; i < 200; ++i) FifoStatus();
    const auto wall =
        std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() - wallStart);
    // The part of a servo tick (250 us) counted before the switch may
    // complete the first tick early, but never a whole tick more.
    EXPECT_LT(vc::DeviceTimeMicros(m_id) - start, uint64_t(wall.count()) + 250);
    // Back in manual mode the clock stands still between calls.
    vc::SetClockMode(m_id, vc::ClockMode::Manual);
    const uint64_t stopped = vc::DeviceTimeMicros(m_id);
    // These exchanges move the clock no further: in manual mode they would do so only by a set
    // amount per exchange or by a read that comes up short.
    for (int i = 0; i < 200; ++i) FifoStatus();
    EXPECT_EQ(vc::DeviceTimeMicros(m_id), stopped);
}

TEST_F(BridgeTest, EachWriteAndReadAdvancesTheManualClockByItsAmount) {
    // One write and one read make 2 x 250 = 500. The read gets both bytes it asks for, so no
    // time-out is added to the sum.
    vc::SetAdvancePerExchange(m_id, 250);
    const uint64_t start = vc::DeviceTimeMicros(m_id);
    Send(ReadWord(kFifoStatus));
    Receive(2);
    ASSERT_EQ(FT_Purge(m_handle, FT_PURGE_RX), FT_OK);
    EXPECT_EQ(vc::DeviceTimeMicros(m_id), start + 500) << "purge is no exchange";
}

TEST_F(BridgeTest, LogHoldsEveryCallWithItsArgumentsAndBytes) {
    Send(ReadWord(kFifoStatus));
    // Asks for one byte more than the reply holds, so that the log entry shows a different count
    // asked for (3) and delivered (2).
    Receive(3);
    FT_Purge(m_handle, FT_PURGE_RX);
    FT_SetTimeouts(m_handle, 11, 22);
    FT_ResetDevice(m_handle);
    FT_PROGRAM_DATA data{};
    FT_EE_Read(m_handle, &data);
    FT_Close(m_handle);
    const auto log = vc::GetLog(m_id);
    // One entry for each call made in this test, in order; the opening of the device is not among
    // them.
    ASSERT_EQ(log.size(), 7u);
    const vc::Call calls[] = {vc::Call::Write,       vc::Call::Read,   vc::Call::Purge, vc::Call::SetTimeouts,
                              vc::Call::ResetDevice, vc::Call::EeRead, vc::Call::Close};
    for (size_t i = 0; i < log.size(); ++i) {
        EXPECT_EQ(log[i].call, calls[i]) << vc::CallName(log[i].call);
        EXPECT_EQ(log[i].handle, m_handle);
        EXPECT_EQ(log[i].status, FT_OK);
    }
    EXPECT_EQ(log[0].out, ReadWord(kFifoStatus));
    EXPECT_EQ(log[0].arg1, 3u);
    EXPECT_EQ(log[0].done, 3u);
    EXPECT_EQ(log[1].arg1, 3u);
    EXPECT_EQ(log[1].done, 2u);
    EXPECT_EQ(log[1].in, (Bytes{0x00, 0x0A}));
    EXPECT_EQ(log[2].arg1, FT_PURGE_RX);
    EXPECT_EQ(log[3].arg1, 11u);
    EXPECT_EQ(log[3].arg2, 22u);
    EXPECT_STREQ(vc::CallName(vc::Call::EeProgram), "FT_EE_Program");
    // Writes picks the FT_Write entries out of the log, and there is one among the seven.
    EXPECT_EQ(vc::Writes(log).size(), 1u);
    vc::ClearLog(m_id);
    EXPECT_TRUE(vc::GetLog(m_id).empty());
}

TEST_F(BridgeTest, LogKeepsOnlyItsLastEntries) {
    // The mask serves as a serial number here. 100005 calls are five more than the log holds, so
    // the entries 0 to 4 drop out and the oldest one left is 5.
    for (int i = 0; i < 100005; ++i) FT_Purge(m_handle, DWORD(i));
    const auto log = vc::GetLog(m_id);
    ASSERT_EQ(log.size(), 100000u);
    EXPECT_EQ(log.front().arg1, 5u);
    EXPECT_EQ(log.back().arg1, 100004u);
}

TEST_F(BridgeTest, BadPointersAreRefusedAndLogged) {
    DWORD done = 0;
    uint8_t b[2] = {};
    EXPECT_EQ(FT_Write(m_handle, nullptr, 3, &done), FT_INVALID_PARAMETER);
    EXPECT_EQ(FT_Write(m_handle, b, 1, nullptr), FT_INVALID_PARAMETER);
    EXPECT_EQ(FT_Read(m_handle, nullptr, 2, &done), FT_INVALID_PARAMETER);
    // A null buffer is accepted when the length is 0, as no byte would be read from it.
    EXPECT_EQ(FT_Write(m_handle, nullptr, 0, &done), FT_OK);
    // All four calls are in the log, including the three that were refused.
    EXPECT_EQ(vc::GetLog(m_id).size(), 4u);
}

}  // namespace
}  // namespace d2xx_test
