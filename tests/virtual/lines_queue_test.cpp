// Channel 1's queue and its waits, the CD FIFO's half-full answer, and the
// global words, through velmodll's text lines.
#include "lines_fixture.h"

#include <string>

namespace velmo::vc::test {
namespace {

// These tests put a wait into channel 1 and a marker line behind it, then watch the marker's word
// to learn when the queue moves on. A wait is made of waitfilt and waitequ, queued first, and a wt
// line naming the word to watch; the wt call returns at once and the controller does the waiting.
// Because the clock is manual, nothing held can run until a test advances it. Channel 0 is not
// held up by such a wait, which is how the tests read words and stop the axes meanwhile.
TEST_F(LinesTest, LineBehindAProfileWaitTakesEffectOnlyAfterTheMove) {
    // The dialog demo's MoveAxisTo(4000, 0), WaitAxisDone(0), then a move of axis 1.
    for (const char *line : {"wr tgpos 4000 0", "wr mov -1 0", "wr waitfilt -1 0", "wr waitequ -1 0"}) Queue(line);
    ASSERT_EQ(Wt("wt proffin 0"), RC_OK);
    Queue("wr tgpos 1234 1");
    Queue("wr mov -1 1");

    int ticks = 0;
    while (Rd("rd tgpos 1") != 1234 && ticks < 8000) {
        EXPECT_EQ(Rd("rd proffin 1"), 0xFFFF);
        EXPECT_EQ(Rd("rd pos 1"), 0);
        Advance(kTick);
        ++ticks;
    }
    // At maxvel 20000 and accel 100000 the move takes 0.2 s up and 0.2 s down, 1600 ticks, so 1000
    // is a cautious lower bound.
    EXPECT_GT(ticks, 1000) << "held for the whole move of 4000 counts";
    EXPECT_EQ(Rd("rd pos 0"), 4000);
    EXPECT_EQ(Rd("rd proffin 0"), 0xFFFF);
    EXPECT_EQ(Rd("rd proffin 1"), 0) << "axis 1's move started behind the wait";
    Advance(kSecond);
    EXPECT_EQ(Rd("rd pos 1"), 1234);
}

TEST_F(LinesTest, FormDemoPointMovesTheAxesOneAfterAnotherThenPauses) {
    // The nineteen lines the form demo queues for the point (1000, 2000, -700).
    const char *lines[] = {"wr tgpos 1000 0", "wr mov -1 0",    "wr waitfilt ffffh", "wr waitequ ffffh", "wt proffin 0",
                           "wr tgpos 2000 1", "wr mov -1 1",    "wr waitfilt ffffh", "wr waitequ ffffh", "wt proffin 1",
                           "wr tgpos -700 2", "wr mov -1 2",    "wr waitfilt ffffh", "wr waitequ ffffh", "wt proffin 2",
                           "wr delayus 1000", "wr waitfilt 1h", "wr waitequ 1h",     "wt delayout"};
    for (const char *line : lines) {
        // The second letter tells wt from wr; the two kinds go through different library calls.
        if (line[1] == 't')
            ASSERT_EQ(Wt(line), RC_OK) << line;
        else
            Queue(line);
    }
    Queue("wr tgpos 55 3");  // what the next point's first line would reach

    // At most one axis moves at any time, in the order X, Y, Z.
    int order[3] = {-1, -1, -1};
    int lastMoving = -1;
    int tick = 0;
    // The words are sampled before the clock advances, so tick is the number of ticks already run.
    // The cap is 4 s of device time.
    for (; tick < 4 * 4000 && Rd("rd tgpos 3") != 55; ++tick) {
        int moving = 0;
        for (int axis = 0; axis < 3; ++axis) {
            if (Rd("rd proffin " + std::to_string(axis)) == 0) {
                ++moving;
                if (order[axis] < 0) order[axis] = tick;
            }
        }
        ASSERT_LE(moving, 1) << "tick " << tick;
        if (moving) lastMoving = tick;
        Advance(kTick);
    }
    // The last sample that saw motion was at lastMoving, so Z was at rest one tick later and the
    // pause is counted from there. 1000 µs are 4 ticks.
    EXPECT_GE((tick - lastMoving - 1) * kTick, 1000u) << "the pause after Z";
    EXPECT_LT(order[0], order[1]);
    EXPECT_LT(order[1], order[2]);
    EXPECT_EQ(Rd("rd pos 0"), 1000);
    EXPECT_EQ(Rd("rd pos 1"), 2000);
    EXPECT_EQ(Rd("rd pos 2"), -700);
    EXPECT_EQ(Rd("rd tgpos 3"), 55);
}

TEST_F(LinesTest, ChannelZeroWorksWhileChannelOneWaits) {
    Queue("wr tgpos 8000 0");
    Queue("wr mov -1 0");
    ASSERT_EQ(Wt("wt proffin 0"), RC_OK);
    Queue("wr tgpos 5 2");
    // Sent later than the queued line for axis 2 but on channel 0, so it takes effect first and
    // without a tick.
    ASSERT_EQ(Wr("wr tgpos 6 3"), RC_OK);
    EXPECT_EQ(Rd("rd tgpos 3"), 6);
    EXPECT_EQ(Rd("rd tgpos 2"), 0);
}

TEST_F(LinesTest, DelayWaitHoldsTheQueueForAtLeastDelayus) {
    // The form demo's PauseAfterPoint with a pause of 5000 µs.
    for (const char *line : {"wr delayus 5000", "wr waitfilt 1h", "wr waitequ 1h"}) Queue(line);
    ASSERT_EQ(Wt("wt delayout"), RC_OK);
    uint64_t start = DeviceTimeMicros(m_id);
    Queue("wr tgpos 99 1");
    while (Rd("rd tgpos 1") != 99 && DeviceTimeMicros(m_id) - start < kSecond) Advance(kTick);
    uint64_t held = DeviceTimeMicros(m_id) - start;
    EXPECT_GE(held, 5000u);
    EXPECT_LE(held, 5000u + 2 * kTick);
    EXPECT_EQ(Rd("rd delayout"), 1);
}

TEST_F(LinesTest, QueueBehindAWaitFillsTheFifoUntilLinesAreRefusedThenDrains) {
    Queue("wr delayus 2000000");  // two seconds
    Queue("wr waitfilt 1h");
    Queue("wr waitequ 1h");
    ASSERT_EQ(Wt("wt delayout"), RC_OK);

    int accepted = 0;
    int32_t rc = RC_OK;
    while (accepted < 2000) {
        rc = Wr("wr tgpos " + std::to_string(accepted + 1) + " 3", 1);
        if (rc != RC_OK) break;
        ++accepted;
    }
    ASSERT_EQ(rc, RC_COMMAND_FIFO_FULL) << "after " << accepted << " lines";
    EXPECT_GT(accepted, 10);
    EXPECT_GT(CdFifoWords(m_id, 1), 3 * 10);
    EXPECT_EQ(Rd("rd tgpos 3"), 0) << "nothing behind the wait ran yet";
    EXPECT_EQ(Wr("wr tgpos 1 4", 1), RC_COMMAND_FIFO_FULL) << "still full";

    Advance(2 * kSecond + kTick);
    EXPECT_EQ(CdFifoWords(m_id, 1), 0);
    EXPECT_EQ(Rd("rd tgpos 3"), accepted) << "every accepted line ran, in order";
    EXPECT_EQ(Wr("wr tgpos 42 4", 1), RC_OK);
    EXPECT_EQ(Rd("rd tgpos 4"), 42);
}

TEST_F(LinesTest, EmergencyStopEmptiesTheQueueAndStopsTheAxes) {
    Queue("wr tgpos 30000 0");
    Queue("wr mov -1 0");
    ASSERT_EQ(Wt("wt proffin 0"), RC_OK);
    Queue("wr tgpos 500 1");
    Advance(kSecond / 2);
    ASSERT_NE(Rd("rd curvel 0"), 0);
    ASSERT_EQ(Wr("wr emstop 1"), RC_OK);
    EXPECT_EQ(CdFifoWords(m_id, 1), 0);
    EXPECT_EQ(Rd("rd curvel 0"), 0);
    EXPECT_EQ(Rd("rd error 0") & kErrorEmergencyStop, kErrorEmergencyStop);
    Advance(kSecond);
    EXPECT_EQ(Rd("rd tgpos 1"), 0) << "the queued line was dropped";
}

TEST_F(LinesTest, GlobalWordsAreTheSameWhateverTheAxis) {
    // waitfilt reads 0xFFFF after power-on, so first move it away from that.
    ASSERT_EQ(Wr("wr waitfilt 1234 0"), RC_OK);
    EXPECT_EQ(Rd("rd waitfilt 2"), 1234);
    ASSERT_EQ(Wr("wr waitfilt -1 2"), RC_OK);
    EXPECT_EQ(Rd("rd waitfilt 0"), 0xFFFF);
    EXPECT_EQ(GetParam(m_id, 7, 479), 0xFFFF);
    EXPECT_EQ(Rd("rd naxis 5"), 8);
    EXPECT_EQ(Rd("rd fwversion"), 0x0100);
    EXPECT_EQ(Rd("rd sysclk 3"), 100000000);
}

}  // namespace
}  // namespace velmo::vc::test
