// The simulator's server turn by turn, in this process: each turn serves a
// client at most one request or one piece of a long write, so that one
// client's large writes take turns with the other clients' requests.
#include "message_bytes.h"
#include "server.h"
#include "simulator_process.h"

#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

namespace velmo::simtest {
namespace {

using simulator::Server;

// Runs the server and its clients in one thread: requests wait in the sockets until Turn polls the
// server once, and Replies then collects what that turn produced. This lets the tests count the
// turns a reply takes. Opened must come before requests to a controller, since it connects, sends
// the open request and turns the server until the reply comes. The connections are kept in a list
// that TearDown closes, and unfinished reply bytes are kept for each descriptor between calls.
class ServerTurnsTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string error;
        ASSERT_TRUE(m_server.Listen(m_socket, false, error)) << error;
    }

    int Connect() {
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        std::strncpy(address.sun_path, m_socket.c_str(), sizeof address.sun_path - 1);
        // Non-blocking, because a recv that waited here would wait forever: the server can only
        // answer when this same thread calls Turn.
        const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK, 0);
        EXPECT_EQ(::connect(fd, reinterpret_cast<const sockaddr *>(&address), sizeof address), 0);
        m_fds.push_back(fd);
        return fd;
    }
    void TearDown() override {
        for (int fd : m_fds) ::close(fd);
    }
    void Turn() { ASSERT_TRUE(m_server.Poll(0, sim::kNoSocket)); }
    static void Send(int fd, const std::vector<uint8_t> &bytes) {
        size_t sent = 0;
        while (sent < bytes.size()) {
            const ssize_t n = ::send(fd, bytes.data() + sent, bytes.size() - sent, MSG_NOSIGNAL);
            // A full socket buffer also fails here, as nothing drains it during the loop. What a
            // test queues before a turn must therefore fit in the buffer.
            ASSERT_GT(n, 0);
            sent += size_t(n);
        }
    }
    // The replies that have come on `fd` so far (none waited for).
    std::vector<sim::Reply> Replies(int fd) {
        // A reference into the map, so the start of a reply cut off by one call is completed by
        // the next.
        std::vector<uint8_t> &in = m_in[fd];
        uint8_t chunk[4096];
        for (ssize_t n; (n = ::recv(fd, chunk, sizeof chunk, 0)) > 0;) in.insert(in.end(), chunk, chunk + n);
        std::vector<sim::Reply> replies;
        sim::Reply reply;
        for (size_t used = 0; sim::DecodeReply(in, reply, used) == sim::Decoded::Complete;) {
            replies.push_back(reply);
            // Removing the decoded bytes puts the next reply at the front, where DecodeReply
            // starts reading.
            in.erase(in.begin(), in.begin() + std::ptrdiff_t(used));
        }
        return replies;
    }
    // Opens controller `index` on a new connection.
    int Opened(int index) {
        const int fd = Connect();
        Send(fd, Encoded(sim::Kind::Open, uint32_t(index)));
        // The reply need not come in the first turn, so ten are allowed before the test fails.
        for (int turn = 0; turn < 10; ++turn) {
            Turn();
            const std::vector<sim::Reply> replies = Replies(fd);
            if (!replies.empty()) {
                EXPECT_EQ(replies[0].status, FT_OK);
                return fd;
            }
        }
        ADD_FAILURE() << "controller " << index << " did not open";
        return fd;
    }

    // Declaration order matters: the path needs the folder and the server needs the controllers.
    // Destruction runs in reverse, so the server goes before the folder is removed.
    TempFolder m_folder;
    std::string m_socket = m_folder.Path() + "/sim.sock";
    simulator::Controllers m_controllers{3};
    Server m_server{m_controllers};
    std::vector<int> m_fds;
    std::map<int, std::vector<uint8_t>> m_in;
};

TEST_F(ServerTurnsTest, ALongWriteTakesTurnsWithAnotherClientsRequests) {
    const int writer = Opened(0);
    const int other = Opened(1);
    sim::Request write;
    write.kind = sim::Kind::Write;
    // Each round adds two bytes, so half of kMaxData rounds fill the request to the limit; the
    // second byte wraps after 255.
    for (uint32_t i = 0; i < sim::kMaxData / 2; ++i) write.data.insert(write.data.end(), {96, uint8_t(i)});
    std::vector<uint8_t> bytes;
    sim::EncodeRequest(write, bytes);
    Send(writer, bytes);
    Send(other, Encoded(sim::Kind::Purge, FT_PURGE_RX));

    int otherAt = -1, writerAt = -1;
    // Ends at the writer's reply. If none comes in 200 turns, writerAt stays -1 and the last check
    // fails.
    for (int turn = 0; turn < 200 && writerAt < 0; ++turn) {
        Turn();
        if (otherAt < 0 && !Replies(other).empty()) otherAt = turn;
        for (const sim::Reply &reply : Replies(writer)) {
            EXPECT_EQ(reply.status, FT_OK);
            EXPECT_EQ(reply.done, sim::kMaxData);
            writerAt = turn;
        }
    }
    EXPECT_EQ(otherAt, 0) << "the purge is served in the first turn";
    // With one piece a turn starting at turn 0, a write of four pieces, for example, could not be
    // answered before turn 3, hence the minus one.
    EXPECT_GE(writerAt, int(sim::kMaxData / simulator::kTurnBytes) - 1) << "the write went in pieces";
}

TEST_F(ServerTurnsTest, EachTurnServesEachClientOneRequest) {
    constexpr int kRequests = 4;
    const int clients[] = {Opened(0), Opened(1), Opened(2)};
    for (int fd : clients) {
        std::vector<uint8_t> bytes;
        // All four requests are queued before the first turn, so a server that emptied a client's
        // queue at once would show four replies instead of one.
        for (int i = 0; i < kRequests; ++i) bytes = Joined(bytes, Encoded(sim::Kind::Purge, FT_PURGE_RX));
        Send(fd, bytes);
    }
    for (int turn = 0; turn < kRequests; ++turn) {
        Turn();
        for (int fd : clients) EXPECT_EQ(Replies(fd).size(), 1u) << "turn " << turn << ", connection " << fd;
    }
}

// The server keeps the sockets it waits for from turn to turn; a new
// connection that gets a dropped one's number must still be heard.
TEST_F(ServerTurnsTest, AConnectionAfterADroppedOneIsServed) {
    // POSIX gives out the lowest free descriptor number, so the numbers freed in one round tend to
    // come back in the next.
    for (int i = 0; i < 3; ++i) {
        const int fd = Opened(0);
        Send(fd, Encoded(sim::Kind::Close));
        for (int turn = 0; turn < 10 && Replies(fd).empty(); ++turn) Turn();
        ::close(fd);
        // Opened added this descriptor last. Left in the list, its number would be closed again by
        // TearDown, perhaps when it belongs to another connection.
        m_fds.pop_back();
        for (int turn = 0; turn < 3; ++turn) Turn();  // it is dropped
        EXPECT_FALSE(m_server.IsOpen(0));
    }
}

}  // namespace
}  // namespace velmo::simtest
