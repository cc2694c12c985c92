// The device time of a virtual controller, counted in whole servo ticks.
// Time added in between ticks is kept until it makes up a tick. In real-time
// mode each catch-up adds the wall time since the last one, at most
// kLongestCatchUp, so that a controller left idle does not spend ages
// replaying ticks nobody watched.
#pragma once

#include "machine.h"

#include <chrono>
#include <cstdint>

namespace velmo::vc {

class DeviceClock {
public:
    static constexpr uint64_t kLongestCatchUpMicros = 1000000;

    DeviceClock() : m_lastSync(std::chrono::steady_clock::now()) {}

    ClockMode Mode() const { return m_mode; }
    void SetMode(ClockMode mode) {
        m_mode = mode;
        m_lastSync = std::chrono::steady_clock::now();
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
    // catch-up. Manual mode: none.
    uint64_t CatchUp() {
        if (m_mode != ClockMode::RealTime) return 0;
        const auto now = std::chrono::steady_clock::now();
        const auto elapsed =
            std::chrono::duration_cast<std::chrono::microseconds>(now - m_lastSync).count();
        m_lastSync = now;
        const uint64_t micros = elapsed < 0 ? 0 : uint64_t(elapsed);
        return Add(micros < kLongestCatchUpMicros ? micros : kLongestCatchUpMicros);
    }
    uint64_t NowMicros() const { return m_ticks * Machine::kTickMicros; }

    uint64_t perExchangeMicros = 0;
    uint64_t exchangeDelayMicros = 0;

private:
    ClockMode m_mode = ClockMode::RealTime;
    std::chrono::steady_clock::time_point m_lastSync;
    uint64_t m_ticks = 0;
    uint64_t m_pending = 0;
};

}  // namespace velmo::vc
