// The device time of a virtual controller, counted in whole servo ticks.
// Time added in between ticks is kept until it makes up a tick. In real-time
// mode each catch-up adds the wall time since the last one, at most
// kLongestCatchUpMicros: long enough for anything a host starts and then
// leaves unwatched (a search across the whole default travel takes 10 s),
// short enough that the first call after a long pause does not spend
// seconds replaying ticks.
#pragma once

#include "machine.h"

#include <atomic>
#include <chrono>
#include <cstdint>

namespace velmo::vc {

class DeviceClock {
public:
    using WallClock = std::chrono::steady_clock;
    static constexpr uint64_t kLongestCatchUpMicros = 60000000;

    DeviceClock() : m_lastSync(WallClock::now()) {}

    ClockMode Mode() const { return m_mode; }
    void SetMode(ClockMode mode, WallClock::time_point now = WallClock::now()) {
        m_mode = mode;
        m_lastSync = now;
    }
    // Adds time; returns how many ticks it completed.
    uint64_t Add(uint64_t micros) {
        m_pending += micros;
        const uint64_t ticks = m_pending / Machine::kTickMicros;
        m_pending %= Machine::kTickMicros;
        m_ticks += ticks;
        return ticks;
    }
    // Real-time mode: the ticks the wall clock has completed since the last
    // catch-up. Manual mode: none. The part of a microsecond not yet counted
    // stays behind m_lastSync, so that the device time keeps up with the wall
    // clock also for a host that calls more often than once a microsecond.
    uint64_t CatchUp(WallClock::time_point now = WallClock::now()) {
        if (m_mode != ClockMode::RealTime) return 0;
        const auto elapsed = std::chrono::duration_cast<std::chrono::microseconds>(now - m_lastSync);
        if (elapsed.count() < 0 || uint64_t(elapsed.count()) >= kLongestCatchUpMicros) {
            m_lastSync = now;
            return elapsed.count() < 0 ? 0 : Add(kLongestCatchUpMicros);
        }
        m_lastSync += elapsed;
        return Add(uint64_t(elapsed.count()));
    }
    uint64_t NowMicros() const { return m_ticks * Machine::kTickMicros; }

    uint64_t perExchangeMicros = 0;
    // Read without the controller's lock, before each exchange.
    std::atomic<uint64_t> exchangeDelayMicros{0};

private:
    ClockMode m_mode = ClockMode::RealTime;
    WallClock::time_point m_lastSync;
    uint64_t m_ticks = 0;
    uint64_t m_pending = 0;
};

}  // namespace velmo::vc
