// Moves, jogs, homing and gearing as the operator programs command them,
// through velmodll's text lines to the virtual controller.
#include "lines_fixture.h"

#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

namespace velmo::vc::test {
namespace {

// The tests configure an axis with wr lines, start it, advance the clock by hand and judge the
// result by the words the controller reports. Lines sent with Wr use channel 0 and act at once;
// lines sent with Queue go through channel 1 and run in order. proffin reads 0 during a move and
// 0xFFFF once it is over, even when the motion failed, so status and error have to tell success
// from failure. The gearing tests set up the followers before the master's move, so that the axes
// are coupled from the first count.
TEST_F(LinesTest, MoveEndsAtTargetWithinTheLimitsItWasGiven) {
    ASSERT_EQ(Wr("wr maxvel 30000 0"), RC_OK);
    ASSERT_EQ(Wr("wr accel 150000 0"), RC_OK);
    ASSERT_EQ(Wr("wr tgpos 12000 0"), RC_OK);
    ASSERT_EQ(Wr("wr mov -1 0"), RC_OK);
    EXPECT_EQ(Rd("rd proffin 0"), 0);

    std::vector<int32_t> curvel{Rd("rd curvel 0")};
    int ticks = 0;
    // The cap of 8000 ticks is 2 s of device time. A move that never finishes then fails the
    // checks below instead of hanging the test.
    while (Rd("rd proffin 0") != 0xFFFF && ticks < 8000) {
        Advance(kTick);
        curvel.push_back(Rd("rd curvel 0"));
        ++ticks;
    }
    EXPECT_EQ(Rd("rd pos 0"), 12000);
    EXPECT_EQ(Rd("rd encp 0"), 12000);
    EXPECT_EQ(Rd("rd proffin 0"), 0xFFFF);
    EXPECT_EQ(curvel.back(), 0);
    // 150000 / 4000 is 37.5 counts/s per tick. The integer division gives 37 and the added 1 makes
    // it 38, which leaves room for rounding.
    const int32_t maxStep = 150000 / 4000 + 1;
    for (size_t i = 1; i < curvel.size(); ++i) {
        ASSERT_LE(std::abs(curvel[i]), 30000) << "tick " << i;
        ASSERT_LE(std::abs(curvel[i] - curvel[i - 1]), maxStep) << "tick " << i;
    }
    // 12000 counts: 0.2 s up, 0.2 s down, 0.2 s cruising at 30000.
    EXPECT_NEAR(ticks, 0.6 * 4000, 4);
}

TEST_F(LinesTest, JogRunsAtTheScaledSpeedInItsDirectionAndStopsOnJogZero) {
    struct Case {
        // 10h and 16 are the same word, as are 20h and 32, so every direction is tried in both
        // number notations.
        const char *jog;
        int32_t speed;
    };
    // jogscale 0.25 of maxvel 20000, as the teach windows set it.
    for (const Case c : {Case{"10h", 5000}, Case{"20h", -5000}, Case{"16", 5000}, Case{"32", -5000}}) {
        SCOPED_TRACE(c.jog);
        // The scale is a fraction of 2147483648: 536870912 / 2147483648 = 0.25, and 0.25 * 20000
        // gives the 5000 counts/s expected.
        ASSERT_EQ(Wr("wr jogscale 536870912 1"), RC_OK);
        ASSERT_EQ(Wr("wr profile 2 1"), RC_OK);
        ASSERT_EQ(Wr(std::string("wr jog ") + c.jog + " 1"), RC_OK);
        // The ramp must be over before the position is sampled; at constant speed the counts
        // covered in one second equal the speed.
        Advance(kSecond / 2);
        EXPECT_EQ(Rd("rd curvel 1"), c.speed);
        int32_t from = Rd("rd encp 1");
        Advance(kSecond);
        EXPECT_NEAR(Rd("rd encp 1") - from, c.speed, 1);
        ASSERT_EQ(Wr("wr jog 0 1"), RC_OK);
        Advance(kSecond / 2);
        EXPECT_EQ(Rd("rd curvel 1"), 0);
        EXPECT_EQ(Rd("rd proffin 1"), 0xFFFF);
        int32_t rest = Rd("rd pos 1");
        Advance(kSecond);
        EXPECT_EQ(Rd("rd pos 1"), rest);
    }
}

TEST_F(LinesTest, HomingTowardsTheSwitchFindsTheOriginAndTheProgramsReturnToIt) {
    // The origin dialog's negative search with 3 in its box, on axis 0.
    ASSERT_EQ(Wr("wr profile 1 0"), RC_OK);
    // As a 16-bit word -32765 is 8003h: the top bit asks for the negative direction and the low
    // bits hold the 3.
    ASSERT_EQ(Wr("wr homeseq -32765 0"), RC_OK);
    ASSERT_EQ(Wr("wr home 1 0"), RC_OK);
    Advance(3 * kSecond);
    EXPECT_TRUE(Rd("rd status 0") & kStatusOriginKnown);
    // Homing does not renumber the axis. hmposp holds the switch's place in the existing counts,
    // so a return to the origin is a move to hmposp and not to 0.
    EXPECT_EQ(Rd("rd hmposp 0"), AxisSettings{}.originSwitch);
    EXPECT_EQ(Rd("rd error 0"), 0);
    // "X轴回零": profile 1, then a queued move to hmposp.
    Queue("wr tgpos " + std::to_string(Rd("rd hmposp 0")) + " 0");
    Queue("wr mov -1 0");
    Advance(2 * kSecond);
    EXPECT_EQ(Rd("rd pos 0"), AxisSettings{}.originSwitch);
}

TEST_F(LinesTest, HomingAwayFromTheSwitchReportsTheError) {
    ASSERT_EQ(Wr("wr profile 1 1"), RC_OK);
    ASSERT_EQ(Wr("wr homeseq 3 1"), RC_OK);
    ASSERT_EQ(Wr("wr home 1 1"), RC_OK);
    // The travel alone takes 50000 / 5000 = 10 s; the rest is margin for the ramps.
    Advance(15 * kSecond);  // 50000 counts at lowvel 5000
    EXPECT_EQ(Rd("rd pos 1"), AxisSettings{}.positiveEnd);
    EXPECT_FALSE(Rd("rd status 1") & kStatusOriginKnown);
    // Two bits are expected together: one for the travel end that stopped the axis, one for the
    // search that found nothing.
    EXPECT_EQ(Rd("rd error 1"), kErrorPositiveEnd | kErrorOriginNotFound);
    EXPECT_EQ(Rd("rd proffin 1"), 0xFFFF);
    // The clear-errors button.
    ASSERT_EQ(Wr("wr error 0 1"), RC_OK);
    EXPECT_EQ(Rd("rd error 1"), 0);
}

TEST_F(LinesTest, SethomeMakesTheOriginWhereTheAxisStands) {
    ASSERT_EQ(Wr("wr tgpos 777 2"), RC_OK);
    ASSERT_EQ(Wr("wr mov -1 2"), RC_OK);
    Advance(kSecond);
    ASSERT_EQ(Wr("wr profile 1 2"), RC_OK);
    ASSERT_EQ(Wr("wr sethome ffffh 2"), RC_OK);
    // The clock has not moved since sethome, so the origin is taken within the write itself and
    // without any motion.
    EXPECT_TRUE(Rd("rd status 2") & kStatusOriginKnown);
    EXPECT_EQ(Rd("rd hmposp 2"), 777);
    EXPECT_EQ(Rd("rd pos 2"), 777);
}

TEST_F(LinesTest, AxisSettingsMoveTheSwitchAndThePowerOnPosition) {
    AxisSettings s;
    s.originSwitch = 2500;
    s.powerOnPosition = 1000;
    ASSERT_TRUE(SetAxisSettings(m_id, 2, s));
    EXPECT_EQ(GetAxisSettings(m_id, 2).originSwitch, 2500);
    EXPECT_FALSE(SetAxisSettings(m_id, 8, s));
    EXPECT_FALSE(SetAxisSettings(kNoDevice, 2, s));

    ResetController(m_id);  // the power-on position counts from a reset
    EXPECT_EQ(Rd("rd pos 2"), 1000);
    ASSERT_EQ(Wr("wr homeseq 0 2"), RC_OK);  // positive, towards 2500
    ASSERT_EQ(Wr("wr home 1 2"), RC_OK);
    Advance(2 * kSecond);
    EXPECT_EQ(Rd("rd hmposp 2"), 2500);
    EXPECT_TRUE(Rd("rd status 2") & kStatusOriginKnown);
}

TEST_F(LinesTest, DialogDemoRowsMoveTheThreeAxesTogetherAlongStraightLines) {
    struct Row {
        std::vector<std::string> lines;
        int32_t x, y, z;  // the row's target
        int master;
    };
    // The lines RunPoints queues for (1000, 500, -250) after (0, 0, 0), then
    // for (1000, 2000, 0): master X, then master Y.
    const Row rows[] = {
        {{"wr profile 3 1", "wr follow 0 1", "wr gear &pos 1", "wr ratio 1073741824 1", "wr profile 3 2",
          "wr follow 0 2", "wr gear &pos 2", "wr ratio -536870912 2", "wr profile 1 0", "wr tgpos 1000 0",
          "wr mov -1 0", "wr waitfilt -1 0", "wr waitequ -1 0"},
         1000,
         500,
         -250,
         0},
        {{"wr profile 3 0", "wr follow 1 0", "wr gear &pos 0", "wr ratio 0 0", "wr profile 3 2", "wr follow 1 2",
          "wr gear &pos 2", "wr ratio 357913941 2", "wr profile 1 1", "wr tgpos 2000 1", "wr mov -1 1",
          "wr waitfilt -1 1", "wr waitequ -1 1"},
         1000,
         2000,
         0,
         1},
    };
    int32_t from[3] = {0, 0, 0};
    for (const Row &row : rows) {
        for (const std::string &line : row.lines) Queue(line);
        ASSERT_EQ(Wt("wt proffin " + std::to_string(row.master)), RC_OK);
        const int32_t to[3] = {row.x, row.y, row.z};
        const int m = row.master;
        for (int step = 0; step < 30; ++step) {  // 0.375 s: either move takes 0.25 s at most
            Advance(50 * kTick);
            // Every axis is as far along its way as the master is along its own.
            int32_t at[3] = {Rd("rd encp 0"), Rd("rd encp 1"), Rd("rd encp 2")};
            double done = double(at[m] - from[m]) / (to[m] - from[m]);
            for (int axis = 0; axis < 3; ++axis)
                ASSERT_LE(std::abs(at[axis] - (from[axis] + done * (to[axis] - from[axis]))), 1.0)
                    << "axis " << axis << " step " << step;
        }
        EXPECT_EQ(Rd("rd proffin " + std::to_string(m)), 0xFFFF);
        EXPECT_EQ(CdFifoWords(m_id, 1), 0);
        EXPECT_EQ(Rd("rd pos 0"), row.x);
        EXPECT_EQ(Rd("rd pos 1"), row.y);
        EXPECT_EQ(Rd("rd pos 2"), row.z);
        for (int axis = 0; axis < 3; ++axis) from[axis] = to[axis];
    }
}

class GearLinesTest : public LinesTest, public ::testing::WithParamInterface<int32_t> {};

TEST_P(GearLinesTest, FollowerDisplacementIsTheMastersTimesTheRatio) {
    const int32_t ratio = GetParam();
    // A factor of 1 would need 2147483648, one more than an int32_t holds, so the largest value is
    // taken as exactly 1.
    const double factor = ratio == 2147483647 ? 1.0 : ratio / 2147483648.0;
    // The dialog demo's GearFollow(0, ratio, 1), then the master's move.
    const std::vector<std::string> lines = {
        "wr profile 3 1", "wr follow 0 1",    "wr gear &pos 1", "wr ratio " + std::to_string(ratio) + " 1",
        "wr profile 1 0", "wr tgpos -9000 0", "wr mov -1 0"};
    for (const std::string &line : lines) Queue(line);
    for (int step = 0; step < 40; ++step) {
        Advance(100 * kTick);
        int32_t master = Rd("rd pos 0"), follower = Rd("rd pos 1");
        ASSERT_LE(std::abs(follower - factor * master), 1.0) << "step " << step;
    }
    EXPECT_EQ(Rd("rd pos 0"), -9000);
    EXPECT_EQ(Rd("rd pos 1"), int32_t(std::lround(factor * -9000)));
}

// The followers end at -9000, -4500, 9000 and 0: full ratio, half, reversed and standing still.
INSTANTIATE_TEST_SUITE_P(Ratios, GearLinesTest, ::testing::Values(2147483647, 1073741824, -2147483648, 0));

}  // namespace
}  // namespace velmo::vc::test
