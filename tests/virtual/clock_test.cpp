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
