/*
 * Computes reply times by rounding up to the microframe grid that starts at m_epoch.
 */
#include "bridge_timing.h"

#include <algorithm>

namespace velmo::simulator {

BridgeTiming::Clock::time_point BridgeTiming::Frame(Clock::time_point t) const {
    const auto since = std::max(t - m_epoch, Clock::duration::zero());
    // Adding a frame less one tick rounds up: 125 us stays 125, 130 becomes 250.
    const auto frames = (since + kMicroframe - Clock::duration(1)) / kMicroframe;
    return m_epoch + frames * kMicroframe;
}

BridgeTiming::Clock::time_point BridgeTiming::Release(const sim::Request &request, const sim::Reply &reply,
                                                      Clock::time_point served, Clock::time_point &written) const {
    switch (request.kind) {
    case sim::Kind::Write: written = Frame(served); return written;
    // A short reply served at 200 us after a write at 125 us leaves at 1125 us.
    case sim::Kind::Read:
        // A short reply goes with the latency timer; a full packet at once.
        if (reply.data.size() < kPacketData) return Frame(std::max(served, written + kLatencyTimer));
        return Frame(served);
    default: return Frame(served);
    }
}

}  // namespace velmo::simulator
