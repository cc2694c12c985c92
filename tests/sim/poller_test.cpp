// The server's wait keeps the sockets it watches from wait to wait: a
// socket's number that comes back for another socket, a socket that leaves
// the list and one whose interest changes must all be seen as they are now.
#include "sim/poller.h"

#include <gtest/gtest.h>

#include <array>
#include <sys/socket.h>
#include <unistd.h>

namespace velmo::simtest {
namespace {

using namespace std::chrono_literals;

// Tests sim::Poller on real socket pairs, with a wait of zero so that no test blocks. A test makes
// a watched end ready by sending a byte with Poke or by closing the peer, then reads the flags
// that Poll sets in the entries. One Poller lives through a whole test, because the cases turn on
// what it keeps between calls while the list or a descriptor's meaning changes.
class PollerTest : public ::testing::Test {
protected:
    // A connected pair of sockets: [0] is watched, [1] is the peer.
    std::array<int, 2> Pair() {
        std::array<int, 2> pair{-1, -1};
        EXPECT_EQ(::socketpair(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK, 0, pair.data()), 0);
        return pair;
    }
    static void Poke(int fd) {
        const uint8_t byte = 1;
        // MSG_NOSIGNAL turns a closed peer into a failed send instead of a SIGPIPE that would end
        // the test program.
        ASSERT_EQ(::send(fd, &byte, 1, MSG_NOSIGNAL), 1);
    }
    bool Readable(std::vector<sim::PollEntry> &entries, size_t i) {
        // Polls the whole list, so the flags of the other entries are fresh afterwards too.
        EXPECT_TRUE(m_poller.Poll(entries, 0us));
        return entries[i].readable;
    }

    sim::Poller m_poller;
};

TEST_F(PollerTest, ASocketNumberThatComesBackIsWatchedForTheNewSocket) {
    const auto first = Pair();
    std::vector<sim::PollEntry> entries{{first[0]}};
    EXPECT_FALSE(Readable(entries, 0));
    // Forget comes before close, while the number still means the old socket.
    m_poller.Forget(first[0]);
    ::close(first[0]);
    ::close(first[1]);

    const auto second = Pair();
    // The system hands out the lowest free number; without that reuse the test would prove
    // nothing.
    ASSERT_EQ(second[0], first[0]) << "the number comes back";
    Poke(second[1]);
    entries = {{second[0]}};
    EXPECT_TRUE(Readable(entries, 0));
    ::close(second[0]);
    ::close(second[1]);
}

TEST_F(PollerTest, ASocketClosedAfterItLeftTheListIsWatchedAgainUnderItsNumber) {
    const auto first = Pair();
    const auto other = Pair();
    std::vector<sim::PollEntry> entries{{first[0]}, {other[0]}};
    EXPECT_FALSE(Readable(entries, 0));
    // No Forget here: leaving the list has to be enough.
    entries = {{other[0]}};
    EXPECT_FALSE(Readable(entries, 0));
    ::close(first[0]);
    ::close(first[1]);

    const auto second = Pair();
    ASSERT_EQ(second[0], first[0]);
    Poke(second[1]);
    entries = {{other[0]}, {second[0]}};
    EXPECT_FALSE(Readable(entries, 0));
    EXPECT_TRUE(entries[1].readable);
    for (int fd : {second[0], second[1], other[0], other[1]}) ::close(fd);
}

TEST_F(PollerTest, EachReadySocketIsReportedAtItsEntryOfThisWait) {
    const auto a = Pair();
    const auto b = Pair();
    const auto c = Pair();
    Poke(b[1]);
    std::vector<sim::PollEntry> entries{{a[0]}, {b[0]}, {c[0]}};
    EXPECT_TRUE(Readable(entries, 1));
    EXPECT_FALSE(entries[0].readable);
    EXPECT_FALSE(entries[2].readable);
    entries = {{c[0]}, {b[0]}};  // a left, the others moved
    // The byte was never read, so b is still ready on this second wait.
    EXPECT_TRUE(Readable(entries, 1));
    EXPECT_FALSE(entries[0].readable);
    for (int fd : {a[0], a[1], b[0], b[1], c[0], c[1]}) ::close(fd);
}

TEST_F(PollerTest, AChangeOfInterestIsSeenAtTheNextWait) {
    const auto pair = Pair();
    Poke(pair[1]);
    // The second field asks for writability instead of readability.
    std::vector<sim::PollEntry> entries{{pair[0], true}};
    EXPECT_TRUE(m_poller.Poll(entries, 0us));
    EXPECT_TRUE(entries[0].writable);
    EXPECT_FALSE(entries[0].readable) << "bytes are not asked about while it waits to write";
    entries = {{pair[0], false}};
    EXPECT_TRUE(Readable(entries, 0));
    EXPECT_FALSE(entries[0].writable);
    ::close(pair[0]);
    ::close(pair[1]);
}

TEST_F(PollerTest, APeerThatEndsMakesTheSocketReadable) {
    const auto pair = Pair();
    std::vector<sim::PollEntry> entries{{pair[0]}};
    EXPECT_FALSE(Readable(entries, 0));
    ::close(pair[1]);
    // The end of the stream counts as readable, so a reader gets to notice it.
    EXPECT_TRUE(Readable(entries, 0));
    ::close(pair[0]);
}

TEST_F(PollerTest, AWaitReportsNothingThatIsNotReadyNow) {
    const auto pair = Pair();
    std::vector<sim::PollEntry> entries{{pair[0]}};
    entries[0].readable = entries[0].writable = true;  // left from an earlier wait
    // Stale flags have to be cleared even when no socket is ready.
    EXPECT_FALSE(Readable(entries, 0));
    EXPECT_FALSE(entries[0].writable);
    ::close(pair[0]);
    ::close(pair[1]);
}

}  // namespace
}  // namespace velmo::simtest
