// The pacing of a real FT232H-class bridge, for `velmo sim --bridge-timing`:
// the host and the bridge meet only at USB microframes (every 125 us), and
// reply bytes that fill no packet wait in the bridge for its latency timer
// (1 ms, as the bridges behind the controllers are set) before the host
// gets them. The server holds each reply until then, so that a program on
// the simulator meets the pacing it will meet on a real bridge.
#pragma once

#include "sim/protocol.h"

#include <chrono>
#include <cstddef>

namespace velmo::simulator {

class BridgeTiming {
public:
    using Clock = std::chrono::steady_clock;
    static constexpr std::chrono::microseconds kMicroframe{125};
    static constexpr std::chrono::microseconds kLatencyTimer{1000};
    // The data of one 512-byte packet, after its two status bytes.
    static constexpr size_t kPacketData = 510;

    explicit BridgeTiming(Clock::time_point epoch = Clock::now()) : m_epoch(epoch) {}

    // When the reply to `request`, served at `served`, reaches the host.
    // `written` is when the connection's last write reached the controller
    // (a write sets it): the latency timer of the reply bytes it made runs
    // from then.
    Clock::time_point Release(const sim::Request &request, const sim::Reply &reply, Clock::time_point served,
                              Clock::time_point &written) const;

private:
    // The first microframe at `t` or after it.
    Clock::time_point Frame(Clock::time_point t) const;

    Clock::time_point m_epoch;
};

}  // namespace velmo::simulator
