// The real-time clock of a virtual controller, fed with chosen wall-clock
// instants instead of sleeping.
#include "device_clock.h"

#include <gtest/gtest.h>

#include <chrono>

namespace velmo::vc {
namespace {

using namespace std::chrono_literals;

TEST(DeviceClockTest, RealTimeCatchesUpWithPausesAHostLeavesUnwatched) {
    // A host starts an origin search and comes back seconds later: the whole
    // pause must have run, or the search looks unfinished.
    struct Case {
        std::chrono::microseconds pause;
        uint64_t ticks;
    };
    for (const Case c : {Case{250us, 1}, Case{3s, 12000}, Case{10s, 40000}, Case{60s, 240000}}) {
        DeviceClock clock;
        const auto start = DeviceClock::WallClock::now();
        clock.SetMode(ClockMode::RealTime, start);
        EXPECT_EQ(clock.CatchUp(start + c.pause), c.ticks) << c.pause.count() << " µs";
        EXPECT_EQ(clock.NowMicros(), c.ticks * Machine::kTickMicros);
    }
}

TEST(DeviceClockTest, RealTimeCatchUpIsBoundedAndKeepsPartTicks) {
    DeviceClock clock;
    const auto start = DeviceClock::WallClock::now();
    clock.SetMode(ClockMode::RealTime, start);
    EXPECT_EQ(clock.CatchUp(start + 2h), DeviceClock::kLongestCatchUpMicros / Machine::kTickMicros);
    // The next pause counts from the last catch-up; 100 µs make no tick yet.
    EXPECT_EQ(clock.CatchUp(start + 2h + 100us), 0u);
    EXPECT_EQ(clock.CatchUp(start + 2h + 250us), 1u);
    // A wall clock seen going back adds nothing.
    EXPECT_EQ(clock.CatchUp(start), 0u);
}

TEST(DeviceClockTest, RealTimeKeepsUpWithAHostThatPollsHard) {
    // Back-to-back calls come less than a microsecond apart, or a little
    // more than one: the part of a microsecond each call leaves over counts
    // towards the next, so over seconds the device time keeps within 1 % of
    // the wall time.
    using std::chrono::nanoseconds;
    constexpr auto kSpan = std::chrono::seconds(3);
    for (const nanoseconds gap : {nanoseconds(300), nanoseconds(999), nanoseconds(1300), nanoseconds(3700)}) {
        DeviceClock clock;
        const auto start = DeviceClock::WallClock::now();
        clock.SetMode(ClockMode::RealTime, start);
        uint64_t ticks = 0;
        for (auto now = start + gap; now <= start + kSpan; now += gap) ticks += clock.CatchUp(now);
        const double wallMicros = std::chrono::duration<double, std::micro>(kSpan).count();
        EXPECT_NEAR(double(clock.NowMicros()), wallMicros, wallMicros / 100) << gap.count() << " ns apart";
        EXPECT_EQ(ticks * Machine::kTickMicros, clock.NowMicros()) << gap.count() << " ns apart";
    }
}

TEST(DeviceClockTest, ManualModeIgnoresTheWallClock) {
    DeviceClock clock;
    const auto start = DeviceClock::WallClock::now();
    clock.SetMode(ClockMode::Manual, start);
    EXPECT_EQ(clock.CatchUp(start + 5s), 0u);
    EXPECT_EQ(clock.Add(600), 2u);
    EXPECT_EQ(clock.NowMicros(), 500u);
}

}  // namespace
}  // namespace velmo::vc
