// Jogging and the origin: speeds, directions, the switch and the travel ends.
#include "machine_fixture.h"

#include <cstdlib>

namespace velmo::vc::test {
namespace {

// Jogs axes and searches for the origin on the simulated machine, checking where they stop, how
// fast they go and which status and error bits result. Tests write the parameter words, run ticks
// or RunUntilFinished, and judge the end state; several also go through the recorded trace for
// jumps in velocity. HomeTest gives axis 1 a switch, two travel ends and a power-on position
// before each test. The last test checks which of such settings the machine refuses.
struct JogCase {
    uint16_t jog;
    int32_t jogscale;
    int32_t speed;  // maxvel 20000 × jogscale / 2^31, signed
};

class JogTest : public MachineTest, public ::testing::WithParamInterface<JogCase> {};

TEST_P(JogTest, RunsAtTheScaledSpeedAndStopsOnJogZero) {
    const JogCase &c = GetParam();
    // The jog profile comes first because a jog word written under another profile has no effect.
    Write16(2, p::kProfile, kProfileJog);
    Write32(2, p::kJogscale, c.jogscale);
    Write16(2, p::kJog, c.jog);
    EXPECT_FALSE(Finished(2));
    EXPECT_TRUE(Read16(2, p::kStatus) & kStatusJogging);
    Ticks(kTicksPerSecond);  // ramps take 0.2 s at most
    EXPECT_EQ(Curvel(2), c.speed);
    int32_t before = Pos(2);
    Ticks(kTicksPerSecond);
    // The ramp is over by now, so one second covers as many counts as the speed says, give or take
    // one for rounding.
    EXPECT_NEAR(Pos(2) - before, c.speed, 1) << "one second at full jog speed";

    Write16(2, p::kJog, 0);
    int32_t stopFrom = Pos(2);
    Trace t = RunUntilFinished(2, kTicksPerSecond);
    ASSERT_TRUE(t.finished);
    EXPECT_EQ(Curvel(2), 0);
    // Braking at accel 100000 from v covers v²/(2·accel).
    double braking = double(c.speed) * c.speed / 200000.0;
    EXPECT_NEAR(std::abs(Pos(2) - stopFrom), braking, 3);
    // Accel 100000 at 4000 ticks per second allows 25 counts/s of change per tick; the extra 1 is
    // for rounding.
    for (size_t i = 1; i < t.curvel.size(); ++i)
        ASSERT_LE(std::abs(t.curvel[i] - t.curvel[i - 1]), 100000 / kTicksPerSecond + 1);
    int32_t rest = Pos(2);
    Ticks(100);
    EXPECT_EQ(Pos(2), rest);
}

INSTANTIATE_TEST_SUITE_P(Directions, JogTest,
                         ::testing::Values(JogCase{16, 0x40000000, 10000}, JogCase{32, 0x40000000, -10000},
                                           JogCase{16, 0x20000000, 5000}, JogCase{32, 0x7FFFFFFF, -20000}));

TEST_F(MachineTest, JogIsIgnoredOutsideTheJogProfile) {
    Write16(0, p::kJog, 16);
    Ticks(100);
    EXPECT_EQ(Pos(0), 0);
}

TEST_F(MachineTest, JogStopsExactlyAtTheSoftLimit) {
    Write32(0, p::kPsoftlim, 2000);
    Write32(0, p::kNsoftlim, -2000);
    Write16(0, p::kProfile, kProfileJog);
    Write16(0, p::kJog, 16);
    // Jog stays set, so the limit alone must end the motion. At the default 10000 counts/s braking
    // takes 500 counts, so it has to begin near 1500 to rest exactly on 2000.
    Trace t = RunUntilFinished(0, 5 * kTicksPerSecond);
    ASSERT_TRUE(t.finished);
    EXPECT_EQ(Pos(0), 2000);
    EXPECT_EQ(Read16(0, p::kError), kErrorPositiveSoftLimit);
    for (size_t i = 1; i < t.curvel.size(); ++i)
        ASSERT_LE(std::abs(t.curvel[i] - t.curvel[i - 1]), 100000 / kTicksPerSecond + 1)
            << "tick " << i << " of " << t.curvel.size() << " at " << t.pos[i] << ": " << t.curvel[i - 1] << " -> "
            << t.curvel[i];
}

// Accelerations whose step per tick is exact in binary (250000 counts/s²
// is 1/64 count per tick), so that a turning axis passes velocity 0 exactly.
constexpr int32_t kExactAccels[] = {250000, 1000000, 8000000};

TEST_F(MachineTest, JogReversedWhileRunningTurnsRoundWithoutAnError) {
    for (int32_t accel : kExactAccels) {
        SCOPED_TRACE(accel);
        machine.PowerOn();
        Write32(0, p::kAccel, accel);
        Write16(0, p::kProfile, kProfileJog);
        Write16(0, p::kJog, kJogNegative);
        Ticks(kTicksPerSecond);
        ASSERT_EQ(Curvel(0), -10000);
        // At accel 250000 the velocity changes by 62.5 counts/s per tick and is exactly 0 after
        // 160 ticks. That instant must not be taken for the end of the jog, or the axis would stay
        // there or report an error.
        Write16(0, p::kJog, kJogPositive);  // the other jog button, without a stop between
        Ticks(kTicksPerSecond);
        EXPECT_EQ(Curvel(0), 10000);
        EXPECT_FALSE(Finished(0));
        EXPECT_EQ(Read16(0, p::kError), 0);
    }
}

class HomeTest : public MachineTest {
protected:
    // PowerOn comes after SetSettings because it is what puts the axis at the new power-on
    // position.
    void SetUp() override {
        AxisSettings s;
        s.originSwitch = -1500;
        s.negativeEnd = -8000;
        s.positiveEnd = 6000;
        s.powerOnPosition = 200;
        ASSERT_TRUE(machine.SetSettings(1, s));
        machine.PowerOn();
    }
    // Writing home starts the search, so homeseq, which holds the direction, must be written
    // before it.
    void Search(uint16_t homeseq) {
        Write16(1, p::kHomeseq, homeseq);
        Write16(1, p::kHome, 1);
    }
};

TEST_F(HomeTest, SearchTowardsTheSwitchFindsTheOrigin) {
    EXPECT_EQ(Pos(1), 200);
    Search(0x8003);  // bit 15: negative
    EXPECT_TRUE(Read16(1, p::kStatus) & kStatusSearching);
    Trace t = RunUntilFinished(1, 10 * kTicksPerSecond);
    ASSERT_TRUE(t.finished);
    EXPECT_TRUE(Read16(1, p::kStatus) & kStatusOriginKnown);
    EXPECT_EQ(Read32(1, p::kHmposp), -1500);
    EXPECT_EQ(Read16(1, p::kError), 0);
    // The origin is noted at the switch while the axis still runs at 5000 counts/s; braking then
    // takes another 125 counts, to about -1625.
    EXPECT_LT(Pos(1), -1500) << "the axis comes to rest beyond the switch";
    for (int32_t v : t.curvel) ASSERT_GE(v, -5000) << "searches at lowvel";
    // Then the return to the origin, as the operator programs do it.
    MoveTo(1, Read32(1, p::kHmposp));
    ASSERT_TRUE(RunUntilFinished(1, 5 * kTicksPerSecond).finished);
    EXPECT_EQ(Pos(1), -1500);
}

TEST_F(HomeTest, SearchAwayFromTheSwitchEndsAtTheTravelEndWithAnError) {
    // Bit 15 is clear, so the axis runs in the positive direction, away from the switch at -1500.
    Search(3);
    Trace t = RunUntilFinished(1, 10 * kTicksPerSecond);
    ASSERT_TRUE(t.finished);
    EXPECT_EQ(Pos(1), 6000);
    EXPECT_FALSE(Read16(1, p::kStatus) & kStatusOriginKnown);
    EXPECT_EQ(Read16(1, p::kError), kErrorPositiveEnd | kErrorOriginNotFound);
    // The axis must brake ahead of the travel end: a sudden stop there would show as a step larger
    // than accel allows.
    for (size_t i = 1; i < t.curvel.size(); ++i)
        ASSERT_LE(std::abs(t.curvel[i] - t.curvel[i - 1]), 100000 / kTicksPerSecond + 1);
    Write16(1, p::kError, 0);
    EXPECT_EQ(Read16(1, p::kError), 0);
}

TEST_F(HomeTest, SearchAtNoSpeedEndsAtOnceAndReportsNoOrigin) {
    Write32(1, p::kLowvel, 0);
    Search(0x8000);
    // With lowvel 0 the switch can't be reached, so the search has to give up within 10 ticks
    // instead of running on.
    ASSERT_TRUE(RunUntilFinished(1, 10).finished);
    EXPECT_EQ(Pos(1), 200);
    EXPECT_FALSE(Read16(1, p::kStatus) & kStatusOriginKnown);
    EXPECT_EQ(Read16(1, p::kError), kErrorOriginNotFound);
}

TEST_F(HomeTest, SearchStartedWhileMovingAwayTurnsRoundAndFindsTheSwitch) {
    for (int32_t accel : kExactAccels) {
        SCOPED_TRACE(accel);
        machine.PowerOn();
        Write32(1, p::kAccel, accel);
        MoveTo(1, 5000);
        // Even at 20000 counts/s the axis covers at most 2000 of its 4800 counts in this 0.1 s, so
        // it is still moving away when the search begins.
        Ticks(kTicksPerSecond / 10);
        ASSERT_GT(Curvel(1), 0);
        Search(0x8000);
        ASSERT_TRUE(RunUntilFinished(1, 10 * kTicksPerSecond).finished);
        EXPECT_TRUE(Read16(1, p::kStatus) & kStatusOriginKnown);
        EXPECT_EQ(Read32(1, p::kHmposp), -1500);
        EXPECT_EQ(Read16(1, p::kError), 0);
    }
}

TEST_F(HomeTest, SearchIgnoresSoftLimits) {
    Write32(1, p::kPsoftlim, 1000);
    Write32(1, p::kNsoftlim, 0);
    // The switch at -1500 lies beyond the negative soft limit of 0, so a search that obeyed the
    // limit would stop short of it.
    Search(0x8000);
    ASSERT_TRUE(RunUntilFinished(1, 10 * kTicksPerSecond).finished);
    EXPECT_EQ(Read32(1, p::kHmposp), -1500);
    // Outside the soft limits the axis may still move back inside.
    MoveTo(1, 500);
    ASSERT_TRUE(RunUntilFinished(1, 5 * kTicksPerSecond).finished);
    EXPECT_EQ(Pos(1), 500);
}

TEST_F(HomeTest, NewSearchForgetsTheOldOrigin) {
    Write16(1, p::kSethome, 0xFFFF);
    ASSERT_TRUE(Read16(1, p::kStatus) & kStatusOriginKnown);
    Search(0);
    // Read without a tick in between: the old origin is dropped when the search starts, not when
    // it ends.
    EXPECT_FALSE(Read16(1, p::kStatus) & kStatusOriginKnown);
}

TEST_F(HomeTest, SethomeMakesTheCurrentPositionTheOrigin) {
    MoveTo(1, 1234);
    ASSERT_TRUE(RunUntilFinished(1, 5 * kTicksPerSecond).finished);
    EXPECT_FALSE(Read16(1, p::kStatus) & kStatusOriginKnown);
    Write16(1, p::kSethome, 0xFFFF);
    EXPECT_TRUE(Read16(1, p::kStatus) & kStatusOriginKnown);
    EXPECT_EQ(Read32(1, p::kHmposp), 1234);
    EXPECT_EQ(Pos(1), 1234) << "sethome moves nothing";
}

TEST_F(HomeTest, SettingsSurviveAResetAndStateDoesNot) {
    Write16(1, p::kSethome, 1);
    memory.Clear();  // as the bus model does before PowerOn
    machine.PowerOn();
    // The switch position outlives the cleared memory, while the origin set above is gone and the
    // axis is back at its power-on position.
    EXPECT_EQ(machine.Settings(1).originSwitch, -1500);
    EXPECT_EQ(Pos(1), 200);
    EXPECT_EQ(Read16(1, p::kStatus), 0);
}

TEST(AxisSettings, RefusesEndsOutOfOrderAndAPowerOnPositionOutsideTheTravel) {
    ParamMemory memory;
    Machine machine{memory};
    AxisSettings bad;
    bad.negativeEnd = 10;
    bad.positiveEnd = -10;
    EXPECT_FALSE(machine.SetSettings(0, bad));
    AxisSettings outside;
    outside.powerOnPosition = 60000;
    EXPECT_FALSE(machine.SetSettings(0, outside));
    // Axes run from 0 to 7, so 8 is the first index to be refused, even with valid settings.
    EXPECT_FALSE(machine.SetSettings(8, AxisSettings{}));
    // A refused call leaves the axis with the settings it had, here the defaults.
    EXPECT_EQ(machine.Settings(0).positiveEnd, AxisSettings{}.positiveEnd);
}

}  // namespace
}  // namespace velmo::vc::test
