// Point-to-point moves: where they end, and the limits they keep on the way.
#include "machine_fixture.h"

#include <cmath>
#include <ostream>
#include <cstdlib>
#include <string>

namespace velmo::vc::test {
namespace {

// The tests write a move's parameters straight into the machine's memory, report each write, and
// tick the machine by hand, recording position and speed at every tick. One parameterized test
// runs the table of moves below and checks each against its speed and acceleration limits and
// against the shortest time those limits allow. The rest start from the power-on defaults and
// cover jerk, retargeting, block writes, soft limits, travel ends and the emergency stop. Error
// bits stay set until 0 is written, so a test that expects a second error clears the first.
struct MoveCase {
    const char *name;
    int32_t maxvel, accel;
    uint16_t jerk;  // thousands of counts/s³; 0 = trapezoid
    int32_t from, to;
};
// Names the case in test listings instead of dumping its bytes.
void PrintTo(const MoveCase &c, std::ostream *os) { *os << c.name; }

// An axis needs v²/a counts to reach full speed and stop again, 4000 for 20000 and 100000. So
// 12000 counts have a cruising stretch and 300 do not. The moves in both directions, and those of
// 1 and 7 counts, check the signs and the rounding.
const MoveCase kMoves[] = {
    {"trapezoid", 20000, 100000, 0, 0, 12000},   {"triangle", 20000, 100000, 0, 0, -300},
    {"one_count", 20000, 100000, 0, 0, 1},       {"long_fast", 50000, 200000, 0, 1000, -40000},
    {"scurve", 20000, 100000, 500, 0, 12000},    {"scurve_no_cruise", 20000, 100000, 100, 0, -900},
    {"scurve_short", 20000, 100000, 2000, 0, 7},
};

class MoveTest : public MachineTest, public ::testing::WithParamInterface<MoveCase> {};

TEST_P(MoveTest, EndsAtTargetWithinSpeedAndAccelerationLimits) {
    const MoveCase &c = GetParam();
    AxisSettings s;
    s.negativeEnd = -100000;
    s.positiveEnd = 100000;
    // The start position takes effect at power-on, so the settings have to be in place before
    // PowerOn is called again.
    s.powerOnPosition = c.from;
    ASSERT_TRUE(machine.SetSettings(1, s));
    machine.PowerOn();
    Write32(1, p::kMaxvel, c.maxvel);
    Write32(1, p::kAccel, c.accel);
    Write16(1, p::kJerk, c.jerk);
    MoveTo(1, c.to);
    EXPECT_FALSE(Finished(1)) << "proffin must read 0 as soon as the move starts";

    Trace t = RunUntilFinished(1, 20 * kTicksPerSecond);
    ASSERT_TRUE(t.finished);
    EXPECT_EQ(Pos(1), c.to);
    EXPECT_EQ(Read32(1, p::kEncp), c.to);
    EXPECT_EQ(Curvel(1), 0);
    EXPECT_EQ(Read16(1, p::kProffin), 0xFFFF);

    const double maxStep = double(c.accel) / kTicksPerSecond + 1;  // +1: rounding of curvel
    const int sign = c.to > c.from ? 1 : -1;
    for (size_t i = 1; i < t.curvel.size(); ++i) {
        ASSERT_LE(std::abs(t.curvel[i]), c.maxvel) << "tick " << i;
        ASSERT_LE(std::abs(t.curvel[i] - t.curvel[i - 1]), maxStep) << "tick " << i;
        // The sign makes one check serve both directions. It also rules out overshoot, since
        // coming back to the target would be a step backwards.
        ASSERT_GE(sign * (t.pos[i] - t.pos[i - 1]), 0) << "went backwards at tick " << i;
    }

    // Not slower than needed: a trapezoid takes d/v + v/a (or 2·sqrt(d/a)
    // when it never cruises); the S-curve adds at most a/j per ramp pair.
    double d = std::abs(double(c.to) - c.from), v = c.maxvel, a = c.accel;
    // For 12000 counts this is 0.6 + 0.2 = 0.8 s, 3200 ticks; for 300 counts it is 2 * sqrt(0.003)
    // = 0.11 s, about 438 ticks.
    double best = d >= v * v / a ? d / v + v / a : 2 * std::sqrt(d / a);
    // At jerk 500 and accel 100000 the first term is 0.2 s; the cube root covers moves too short
    // to reach full acceleration.
    double slack = c.jerk ? a / (c.jerk * 1000.0) + 2 * std::cbrt(d / (c.jerk * 1000.0)) : 0;
    EXPECT_LE(t.ticks, (best + slack) * kTicksPerSecond + 3);
    // No profile within the limits can be quicker than this, so an earlier finish would mean that
    // a limit was broken.
    EXPECT_GE(t.ticks, best * kTicksPerSecond - 1);
}

// The name becomes part of the test's name, so it has to be unique in the table and free of
// spaces.
std::string MoveName(const ::testing::TestParamInfo<MoveCase> &c) { return c.param.name; }

INSTANTIATE_TEST_SUITE_P(Profiles, MoveTest, ::testing::ValuesIn(kMoves), MoveName);

TEST_F(MachineTest, JerkLimitsHowFastTheAccelerationChanges) {
    // Acceleration measured over windows of 10 ms (40 ticks): with jerk j it
    // changes by at most j·10 ms from one window to the next, plus the
    // rounding of curvel.
    const uint16_t jerk = 500;  // 500000 counts/s³
    Write16(0, p::kJerk, jerk);
    MoveTo(0, 12000);
    Trace t = RunUntilFinished(0, 10 * kTicksPerSecond);
    ASSERT_TRUE(t.finished);
    const size_t w = 40;
    for (size_t i = 2 * w; i < t.curvel.size(); ++i) {
        double a1 = (t.curvel[i] - t.curvel[i - w]) / 0.01;
        double a0 = (t.curvel[i - w] - t.curvel[i - 2 * w]) / 0.01;
        // The bound is 500000 * 0.01 = 5000. Three rounded speeds enter the difference, the middle
        // one twice, so they can be off by 2 counts/s together, and 2 / 0.01 gives the extra 200.
        ASSERT_LE(std::abs(a1 - a0), jerk * 1000.0 * 0.01 + 200) << "tick " << i;
    }
    // Without jerk the acceleration steps from 0 to accel at once.
    Write16(0, p::kJerk, 0);
    MoveTo(0, 0);
    machine.Tick();
    EXPECT_EQ(Curvel(0), -100000 / kTicksPerSecond);
}

TEST_F(MachineTest, NewTargetDuringAMoveTurnsTheAxisWithoutAJump) {
    MoveTo(0, 20000);
    Ticks(kTicksPerSecond / 2);
    ASSERT_GT(Curvel(0), 0);
    MoveTo(0, -2000);
    // The trace begins with the speed before the next tick, so the first step after the new target
    // is checked too.
    Trace t = RunUntilFinished(0, 10 * kTicksPerSecond);
    ASSERT_TRUE(t.finished);
    EXPECT_EQ(Pos(0), -2000);
    for (size_t i = 1; i < t.curvel.size(); ++i)
        ASSERT_LE(std::abs(t.curvel[i] - t.curvel[i - 1]), 100000 / kTicksPerSecond + 1);
}

TEST_F(MachineTest, BlockWriteStartsAMoveOnlyWhenItsMovWordIsNotZero) {
    // LD tgvel 12 … fills addresses 2 to 19 with one block frame.
    for (uint16_t mov : {uint16_t(0), uint16_t(1)}) {
        SCOPED_TRACE(mov);
        memory.Set32(0, p::kTgpos, 700);
        memory.Set(0, p::kMov, mov);
        // 18 words from address 2 reach address 19, so target and mov are reported in a single
        // write.
        machine.Written(0, 2, 18);
        Ticks(kTicksPerSecond);
        EXPECT_EQ(Pos(0), mov ? 700 : 0);
    }
}

TEST_F(MachineTest, MoveRunsOnlyInPointToPointProfile) {
    Write16(0, p::kProfile, kProfileJog);
    MoveTo(0, 1000);
    Ticks(100);
    EXPECT_EQ(Pos(0), 0);
    EXPECT_TRUE(Finished(0));
}

TEST_F(MachineTest, MoveBeyondASoftLimitStopsThereAndReportsIt) {
    Write32(0, p::kPsoftlim, 3000);
    Write32(0, p::kNsoftlim, -3000);
    MoveTo(0, 8000);
    ASSERT_TRUE(RunUntilFinished(0, 10 * kTicksPerSecond).finished);
    EXPECT_EQ(Pos(0), 3000);
    EXPECT_EQ(Read16(0, p::kError), kErrorPositiveSoftLimit);

    // Without this the positive bit would still be set and the exact comparison below would fail.
    Write16(0, p::kError, 0);
    MoveTo(0, -3500);
    ASSERT_TRUE(RunUntilFinished(0, 10 * kTicksPerSecond).finished);
    EXPECT_EQ(Pos(0), -3000);
    EXPECT_EQ(Read16(0, p::kError), kErrorNegativeSoftLimit);
}

TEST_F(MachineTest, SoftLimitsAreInactiveUnlessPositiveIsAboveNegative) {
    Write32(0, p::kPsoftlim, -3000);
    Write32(0, p::kNsoftlim, 3000);
    MoveTo(0, 8000);
    ASSERT_TRUE(RunUntilFinished(0, 10 * kTicksPerSecond).finished);
    EXPECT_EQ(Pos(0), 8000);
    EXPECT_EQ(Read16(0, p::kError), 0);
}

TEST_F(MachineTest, TravelEndStopsAMoveAndSetsItsBit) {
    MoveTo(0, 60000);  // positive end at 50000
    ASSERT_TRUE(RunUntilFinished(0, 20 * kTicksPerSecond).finished);
    EXPECT_EQ(Pos(0), 50000);
    EXPECT_EQ(Read16(0, p::kError), kErrorPositiveEnd);
}

TEST_F(MachineTest, EmergencyStopHaltsEveryAxisAtOnce) {
    MoveTo(0, 20000);
    Write16(3, p::kProfile, kProfileJog);
    Write16(3, p::kJog, kJogNegative);
    Ticks(kTicksPerSecond / 2);
    ASSERT_NE(Curvel(0), 0);
    ASSERT_NE(Curvel(3), 0);
    EXPECT_TRUE(Write16(5, p::kEmstop, 1)) << "emstop empties channel 1's queue";
    for (int axis : {0, 3}) {
        EXPECT_EQ(Curvel(axis), 0);
        EXPECT_TRUE(Finished(axis));
        EXPECT_EQ(Read16(axis, p::kError), kErrorEmergencyStop);
    }
    int32_t at = Pos(0);
    Ticks(100);
    EXPECT_EQ(Pos(0), at);
}

}  // namespace
}  // namespace velmo::vc::test
