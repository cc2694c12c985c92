// Electronic gearing, the waits of channel 1's triggers, the global words
// and the fixed readings.
#include "machine_fixture.h"

#include <cmath>

namespace velmo::vc::test {
namespace {

// Drives the simulated machine through its parameter words and compares the readings with values
// worked out by hand. A test writes profile, ratio, filter or delay words, lets time pass in
// ticks, then reads position, velocity, status or the state of a wait. The delay tests call
// Triggered to start the delay and then ask Holds whether it still runs. The test of the global
// words needs no machine and works on a bare ParamMemory.
class GearingTest : public MachineTest, public ::testing::WithParamInterface<int32_t> {};

TEST_P(GearingTest, FollowerMovesByTheMastersDisplacementTimesTheRatio) {
    const int32_t ratio = GetParam();
    // The ratio is a signed fraction of 2^31: 1073741824 is 0.5, -536870912 is -0.25. The largest
    // int32 counts as 1, since 2^31 itself does not fit.
    const double factor = ratio == 2147483647 ? 1.0 : ratio / 2147483648.0;
    // Master axis 2 starts away from 0, follower axis 0 too: only the
    // displacements since the coupling count.
    MoveTo(2, 700);
    MoveTo(0, -300);
    Ticks(2 * kTicksPerSecond);
    ASSERT_TRUE(Finished(2) && Finished(0));

    // The order in which the operator programs couple an axis.
    Write16(0, p::kProfile, kProfileGearing);
    Write16(0, p::kFollow, 2);
    Write16(0, p::kGear, p::kPos);
    Write32(0, p::kRatio, ratio);
    EXPECT_TRUE(Read16(0, p::kStatus) & kStatusGeared);

    // At the power-on maxvel 20000 and accel 100000 these 9000 counts take about 0.65 s, so the
    // loop below also covers the time at rest.
    MoveTo(2, 700 + 9000);
    for (int tick = 0; tick < 2 * kTicksPerSecond; ++tick) {
        machine.Tick();
        // With ratio 0.5 and the master at 5200 the follower belongs at -300 + 0.5 * 4500 = 1950.
        // Readings are whole counts, hence the slack of one.
        double expected = -300 + factor * (Pos(2) - 700);
        ASSERT_LE(std::abs(Pos(0) - expected), 1.0) << "tick " << tick;
        ASSERT_LE(std::abs(Curvel(0) - factor * Curvel(2)), 1.0) << "tick " << tick;
    }
    ASSERT_TRUE(Finished(2));
    // No slack at rest: ratio 715827882 gives 2999.999997, rounded to 3000, so the follower ends
    // at 2700.
    EXPECT_EQ(Pos(0), -300 + int32_t(std::lround(factor * 9000)));
    EXPECT_TRUE(Finished(0)) << "a follower at rest reads finished";
}

INSTANTIATE_TEST_SUITE_P(Ratios, GearingTest,
                         ::testing::Values(2147483647, 1073741824, -2147483648, 0, -536870912, 715827882));

TEST_F(MachineTest, LeavingTheGearingProfileUncouplesTheAxis) {
    Write16(1, p::kProfile, kProfileGearing);
    Write16(1, p::kFollow, 0);
    Write16(1, p::kProfile, kProfilePointToPoint);
    MoveTo(0, 1000);
    Ticks(kTicksPerSecond);
    // Gear and ratio still have their power-on values, &pos and 0x7FFFFFFF, so an axis left
    // coupled would have gone to 1000.
    EXPECT_EQ(Pos(1), 0);
    EXPECT_FALSE(Read16(1, p::kStatus) & kStatusGeared);
}

TEST_F(MachineTest, ProfileWaitHoldsUntilTheMoveHasFinished) {
    // The filter words are those of axis 0, though the wait is on axis 2. proffin reads 0xFFFF at
    // rest, so this pair waits for "finished".
    Write16(0, p::kWaitfilt, 0xFFFF);
    Write16(0, p::kWaitequ, 0xFFFF);
    EXPECT_FALSE(machine.Holds(2, p::kProffin));
    MoveTo(2, 400);
    int ticks = 0;
    while (machine.Holds(2, p::kProffin) && ticks < kTicksPerSecond) {
        machine.Tick();
        ++ticks;
    }
    // 400 counts at accel 100000 take about 0.126 s, some 500 ticks. A count near 0 would mean
    // that the wait passed before the move began.
    EXPECT_GT(ticks, 100);
    EXPECT_EQ(Pos(2), 400);
    EXPECT_EQ(Curvel(2), 0);
}

TEST_F(MachineTest, DelayWaitHoldsForAtLeastDelayus) {
    // The lines of the form demo's pause: wr delayus, waitfilt 1h, waitequ 1h, wt delayout.
    Write32(0, p::kDelay, 1001);  // an odd value: its low bit must not end the wait
    Write16(0, p::kWaitfilt, 1);
    Write16(0, p::kWaitequ, 1);
    uint64_t start = machine.NowMicros();
    machine.Triggered(0, p::kDelay);
    EXPECT_EQ(Read16(0, p::kDelay), 0) << "delayout reads 0 while the delay runs";
    while (machine.Holds(0, p::kDelay)) machine.Tick();
    // Time advances in ticks of 250 µs, so 1001 µs are over at the fifth tick, at 1250 µs, just
    // below the upper bound of 1251.
    EXPECT_GE(machine.NowMicros() - start, 1001u);
    EXPECT_LT(machine.NowMicros() - start, 1001u + Machine::kTickMicros);
    EXPECT_EQ(Read16(0, p::kDelay), 1);
}

TEST_F(MachineTest, ZeroDelayPassesAtOnce) {
    Write32(0, p::kDelay, 0);
    Write16(0, p::kWaitfilt, 1);
    Write16(0, p::kWaitequ, 1);
    machine.Triggered(0, p::kDelay);
    // No tick runs after Triggered, so a zero delay has to be over without one.
    EXPECT_FALSE(machine.Holds(0, p::kDelay));
}

TEST_F(MachineTest, WaitComparesOnlyTheFilteredBits) {
    Write16(0, p::kWaitfilt, 0x0008);
    Write16(0, p::kWaitequ, 0x0008);
    EXPECT_TRUE(machine.Holds(1, p::kStatus));
    Write16(1, p::kSethome, 1);  // status bit 3
    EXPECT_FALSE(machine.Holds(1, p::kStatus));
}

TEST(GlobalWords, ExistOnceWhateverTheAxis) {
    struct Case {
        int address;
        bool global;
    };
    // Many cases sit on either side of a range's edge, such as 255/256 and 351/352. 1024 + 479
    // must be classed like 479.
    const Case cases[] = {
        {256, true},  {351, true}, {352, false}, {255, false}, {160, false}, {478, false},       {479, true},
        {488, true},  {489, true}, {490, false}, {500, true},  {501, true},  {506, true},        {507, true},
        {508, false}, {509, true}, {511, true},  {560, true},  {562, false}, {628, true},        {629, true},
        {634, true},  {704, true}, {705, true},  {112, false}, {106, false}, {1024 + 479, true},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(ParamMemory::IsGlobal(c.address), c.global) << c.address;
        ParamMemory memory;
        // Written through axis 5 and read through axis 0, so the value shows up just for a global
        // word. The fresh memory keeps earlier cases out.
        memory.Set(5, c.address, 0x1234);
        EXPECT_EQ(memory.Get(0, c.address) == 0x1234, c.global) << c.address;
    }
}

TEST_F(MachineTest, FixedReadingsAreThereAfterPowerOnAndStayThere) {
    EXPECT_EQ(Read16(0, 634), 8);          // naxis
    EXPECT_EQ(Read16(3, 511), 0x0100);     // fwversion, global
    EXPECT_EQ(Read32(0, 628), 100000000);  // sysclk
    EXPECT_EQ(Read16(0, 509), 25000);      // clkdiv: 100 MHz / 25000 = one 250 µs tick
    EXPECT_EQ(Read16(0, 506), 6000);       // runtime
    EXPECT_EQ(Read16(0, 507), 1);          // xcycle
    // Neither write may take effect: the axis count is fixed, and the position follows from
    // motion.
    Write16(0, 634, 3);
    Write32(0, p::kPos, 777);
    EXPECT_EQ(Read16(0, 634), 8);
    EXPECT_EQ(Pos(0), 0);
}

TEST_F(MachineTest, PowerOnDefaults) {
    for (int axis : {0, 7}) {
        EXPECT_EQ(Read32(axis, p::kMaxvel), 20000);
        EXPECT_EQ(Read32(axis, p::kAccel), 100000);
        EXPECT_EQ(Read16(axis, p::kJerk), 0);
        EXPECT_EQ(Read16(axis, p::kProfile), 1);
        EXPECT_EQ(Read32(axis, p::kLowvel), 5000);
        EXPECT_EQ(Read32(axis, p::kJogscale), 0x40000000);
        EXPECT_EQ(Read32(axis, p::kRatio), 0x7FFFFFFF);
        EXPECT_EQ(Read16(axis, p::kGear), p::kPos);
        EXPECT_EQ(Read16(axis, p::kProffin), 0xFFFF);
        EXPECT_EQ(Read16(axis, p::kStatus), 0);
        EXPECT_EQ(Read16(axis, p::kError), 0);
    }
    EXPECT_EQ(Read16(0, p::kWaitfilt), 0xFFFF);
    EXPECT_EQ(Read16(0, p::kWaitequ), 0xFFFF);
}

}  // namespace
}  // namespace velmo::vc::test
