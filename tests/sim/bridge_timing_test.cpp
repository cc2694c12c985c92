// When `velmo sim --bridge-timing` lets each reply go, from chosen instants.
#include "bridge_timing.h"

#include <gtest/gtest.h>

namespace velmo::simtest {
namespace {

using simulator::BridgeTiming;
using us = std::chrono::microseconds;

// Releases are rounded up to a multiple of 125 us. A short read first waits 1000 us from the last
// write: written at 130, the timer ends at 1130 and the reply goes at 1250. If the timer has
// already run out, the serving time is rounded instead, 3010 to 3125.
TEST(BridgeTimingTest, RepliesGoAtMicroframesAndShortReadsAfterTheLatencyTimer) {
    struct Case {
        const char *name;
        sim::Kind kind;
        size_t replyBytes;
        us served;    // since the epoch
        us wroteAt;   // the last write, since the epoch
        us released;  // since the epoch
        // Only a write moves this, and to its release instant rather than its serving time: served
        // at 10, it becomes 125.
        us wroteNow;  // the last write after the call
    };
    const Case cases[] = {
        {"a write goes at the next microframe", sim::Kind::Write, 0, us(10), us(0), us(125), us(125)},
        {"a write on a microframe goes at once", sim::Kind::Write, 0, us(250), us(0), us(250), us(250)},
        {"a purge goes at the next microframe", sim::Kind::Purge, 0, us(260), us(125), us(375), us(125)},
        {"a short read waits for the timer from its write", sim::Kind::Read, 2, us(300), us(125), us(1125), us(125)},
        {"the timer's end is put on a microframe", sim::Kind::Read, 2, us(300), us(130), us(1250), us(130)},
        {"a short read after the timer ran out", sim::Kind::Read, 2, us(3010), us(125), us(3125), us(125)},
        {"a read of nothing waits for the timer too", sim::Kind::Read, 0, us(300), us(125), us(1125), us(125)},
        {"a read of a full packet goes at the next microframe", sim::Kind::Read, BridgeTiming::kPacketData, us(300),
         us(125), us(375), us(125)},
    };
    // Every instant is an offset from this one, so the results do not depend on when the test
    // runs.
    const auto epoch = BridgeTiming::Clock::now();
    const BridgeTiming timing(epoch);
    for (const Case &c : cases) {
        sim::Request request;
        request.kind = c.kind;
        sim::Reply reply;
        reply.kind = c.kind;
        reply.data.resize(c.replyBytes);
        // Release updates this variable, so each case needs its own.
        auto wrote = epoch + c.wroteAt;
        EXPECT_EQ(timing.Release(request, reply, epoch + c.served, wrote) - epoch, c.released) << c.name;
        EXPECT_EQ(wrote - epoch, c.wroteNow) << c.name;
    }
}

}  // namespace
}  // namespace velmo::simtest
