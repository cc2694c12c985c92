// `velmo sim` on POSIX: what a Unix socket, fork and signals let a test
// do that the shared scenarios (simulator_test.cpp) cannot: a client
// process killed mid-exchange, raw clients on the socket, every stop
// signal, and the motion log.
#include "library_calls.h"
#include "message_bytes.h"
#include "motion_record.h"
#include "sim/protocol.h"
#include "simulator_fixture.h"
#include "velmo_virtual.h"
#include "velmodll.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstring>
#include <fstream>
#include <iterator>
#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

namespace velmo::simtest {
namespace {

using Clock = std::chrono::steady_clock;

TEST_F(SimulatorTest, AClientKilledMidExchangeFreesItsController) {
    int ready[2];
    ASSERT_EQ(::pipe(ready), 0);
    const pid_t child = ::fork();
    if (child == 0) {
        FT_HANDLE handle = nullptr;
        if (FT_OpenEx(const_cast<char *>("VV000001"), FT_OPEN_BY_SERIAL_NUMBER, &handle) != FT_OK) ::_exit(1);
        for (int i = 0;; ++i) {
            const std::string line = "wr tgpos " + std::to_string(i) + " 0";
            VELMO_WRParamStr(handle, line.c_str(), 0);
            if (i == 10) [[maybe_unused]]
                ssize_t n = ::write(ready[1], "x", 1);
        }
    }
    char byte = 0;
    ASSERT_EQ(::read(ready[0], &byte, 1), 1) << "the child could not open the controller";
    ::kill(child, SIGKILL);
    ::waitpid(child, nullptr, 0);
    ::close(ready[0]);
    ::close(ready[1]);

    // The simulator notices the closed connection at its next poll.
    FT_HANDLE handle = nullptr;
    const auto deadline = Clock::now() + std::chrono::seconds(2);
    while (FT_OpenEx(const_cast<char *>("VV000001"), FT_OPEN_BY_SERIAL_NUMBER, &handle) != FT_OK &&
           Clock::now() < deadline)
        ::poll(nullptr, 0, 5);
    ASSERT_NE(handle, nullptr);
    EXPECT_EQ(WriteAndRead(handle, 4321), 4321);
    FT_Close(handle);
}

// ------------------------------------------------------------ raw clients

int ConnectRaw(const std::string &socket) {
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::strncpy(address.sun_path, socket.c_str(), sizeof address.sun_path - 1);
    const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
    EXPECT_EQ(::connect(fd, reinterpret_cast<const sockaddr *>(&address), sizeof address), 0);
    return fd;
}

// The bytes the server sends until it closes the connection (or 2 s pass).
std::vector<uint8_t> ReceiveUntilClosed(int fd, bool &closed) {
    std::vector<uint8_t> bytes;
    closed = false;
    pollfd p{fd, POLLIN, 0};
    uint8_t chunk[4096];
    while (::poll(&p, 1, 2000) == 1) {
        const ssize_t n = ::recv(fd, chunk, sizeof chunk, 0);
        if (n <= 0) {
            closed = true;
            break;
        }
        bytes.insert(bytes.end(), chunk, chunk + n);
    }
    return bytes;
}

std::vector<uint8_t> Framed(std::vector<uint8_t> body) {
    std::vector<uint8_t> bytes(sim::kLengthBytes + body.size());
    for (size_t i = 0; i < sim::kLengthBytes; ++i) bytes[i] = uint8_t(body.size() >> (8 * i));
    std::copy(body.begin(), body.end(), bytes.begin() + std::ptrdiff_t(sim::kLengthBytes));
    return bytes;
}

TEST_F(SimulatorTest, BadMessagesDropOnlyTheirOwnConnection) {
    struct Case {
        const char *name;
        std::vector<uint8_t> bytes;
        bool dropped;          // the server closes the connection
        size_t repliesBefore;  // whole replies sent first
    };
    const std::string text = "hello simulator\n";
    const Case cases[] = {
        {"text", std::vector<uint8_t>(text.begin(), text.end()), true, 0},
        {"zero length", {0, 0, 0, 0}, true, 0},
        {"oversized length", {0xFF, 0xFF, 0xFF, 0x7F, 5}, true, 0},
        {"unknown kind", Framed({0x33, 1, 2}), true, 0},
        {"a reply sent as a request", Framed({0x81, 0, 0, 0, 0}), true, 0},
        {"open with a short index", Framed({2, 0, 0}), true, 0},
        {"open, then garbage", Joined(Encoded(sim::Kind::Open, 1), {9, 9, 9, 9, 9}), true, 1},
        {"a write cut short, the client gone", {0x10, 0, 0, 0, 5, 0x64, 0x80}, false, 0},
        {"a length cut short, the client gone", {0x10, 0}, false, 0},
    };
    FT_HANDLE keeper = OpenBySerial("VV000001");
    int32_t value = 100;
    for (const Case &c : cases) {
        const int fd = ConnectRaw(m_socket);
        ASSERT_EQ(::send(fd, c.bytes.data(), c.bytes.size(), MSG_NOSIGNAL), ssize_t(c.bytes.size())) << c.name;
        if (c.dropped) {
            bool closed = false;
            std::vector<uint8_t> replies = ReceiveUntilClosed(fd, closed);
            EXPECT_TRUE(closed) << c.name;
            size_t count = 0;
            sim::Reply reply;
            for (size_t used = 0; sim::DecodeReply(replies, reply, used) == sim::Decoded::Complete; ++count)
                replies.erase(replies.begin(), replies.begin() + std::ptrdiff_t(used));
            EXPECT_EQ(count, c.repliesBefore) << c.name;
            EXPECT_TRUE(replies.empty()) << c.name;
        }
        ::close(fd);
        EXPECT_EQ(WriteAndRead(keeper, ++value), value) << "after " << c.name;
    }
    // The controller opened and dropped by "open, then garbage" is free.
    FT_HANDLE second = OpenBySerial("VV000002");
    EXPECT_EQ(WriteAndRead(second, 9), 9);
    FT_Close(second);
    FT_Close(keeper);
}

TEST_F(SimulatorTest, RequestsWithoutAnOpenControllerGetInvalidHandle) {
    const int fd = ConnectRaw(m_socket);
    std::vector<uint8_t> bytes = Joined(Encoded(sim::Kind::Read, 4), Encoded(sim::Kind::Open, 7));
    bytes = Joined(bytes, Encoded(sim::Kind::Close));
    ASSERT_EQ(::send(fd, bytes.data(), bytes.size(), MSG_NOSIGNAL), ssize_t(bytes.size()));
    ::shutdown(fd, SHUT_WR);
    bool closed = false;
    std::vector<uint8_t> replies = ReceiveUntilClosed(fd, closed);
    ::close(fd);
    const std::pair<sim::Kind, FT_STATUS> expected[] = {{sim::Kind::Read, FT_INVALID_HANDLE},
                                                        {sim::Kind::Open, FT_DEVICE_NOT_FOUND},
                                                        {sim::Kind::Close, FT_INVALID_HANDLE}};
    std::span<const uint8_t> rest(replies);
    for (const auto &[kind, status] : expected) {
        sim::Reply reply;
        size_t used = 0;
        ASSERT_EQ(sim::DecodeReply(rest, reply, used), sim::Decoded::Complete) << int(kind);
        EXPECT_EQ(reply.kind, kind);
        EXPECT_EQ(reply.status, status) << int(kind);
        EXPECT_TRUE(reply.data.empty());
        rest = rest.subspan(used);
    }
    EXPECT_TRUE(rest.empty());
}

// ------------------------------------------------------------ state file

TEST(SimulatorState, EveryStopSignalSavesTheState) {
    TempFolder folder;
    const std::string socket = folder.Endpoint();
    LookAt(socket);
    for (const auto &[signal, name] : {std::pair{SIGINT, "SIGINT"}, {SIGTERM, "SIGTERM"}, {SIGHUP, "SIGHUP"}}) {
        const std::string state = folder.File(std::string(name) + ".state");
        Simulator sim(socket, {"--state", state});
        ASSERT_TRUE(sim.Ready()) << name;
        FT_HANDLE handle = OpenBySerial("VV000001");
        FT_PROGRAM_DATA record{};
        ASSERT_EQ(FT_EE_Read(handle, &record), FT_OK);
        std::strcpy(record.Description, name);
        ASSERT_EQ(FT_EE_Program(handle, &record), FT_OK);
        // Stopped with the controller still open: the simulator closes it.
        EXPECT_EQ(sim.Stop(signal), 0) << name;
        FT_Close(handle);
        std::ifstream file(state, std::ios::binary);
        const std::string bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
        EXPECT_EQ(bytes.compare(0, 8, "VELMOSIM"), 0) << name;
        EXPECT_NE(bytes.find(name), std::string::npos) << name;
    }
    LookAt("");
}

// ------------------------------------------------------------ what it shows

TEST(SimulatorLog, FollowsAMoveWhileNoClientAsks) {
    TempFolder folder;
    const std::string socket = folder.Endpoint();
    const std::string log = folder.File("motion.csv");
    Simulator sim(socket, {"--log", log});
    ASSERT_TRUE(sim.Ready());
    // One run starts the move (2000 counts: about 0.3 s), then nobody asks.
    ASSERT_EQ(RunVelmo({"exec", "wr tgpos 2000 1", "wr mov 1 1"}, {{"VELMO_SIM", socket}}).status, 0);
    ::poll(nullptr, 0, 600);
    ASSERT_EQ(sim.Stop(), 0);

    std::ifstream in(log);
    plot::MotionRecord record;
    std::string error;
    ASSERT_TRUE(plot::ReadMotionCsv(in, record, error)) << error;
    ASSERT_EQ(record.axes.size(), size_t(vc::kAxes));
    const plot::AxisTrace &axis = record.axes[1];
    EXPECT_EQ(axis.name, "VV000001 axis 1");
    ASSERT_GE(record.time.size(), 30u);
    EXPECT_EQ(axis.position.front(), 0);
    EXPECT_EQ(axis.position.back(), 2000);
    EXPECT_TRUE(std::is_sorted(axis.position.begin(), axis.position.end())) << "the move only goes forward";
    // Samples between start and end of the move: the log saw it under way.
    EXPECT_GT(std::count_if(axis.position.begin(), axis.position.end(), [](double p) { return p > 0 && p < 2000; }),
              10);
    EXPECT_GT(*std::max_element(axis.velocity.begin(), axis.velocity.end()), 0);
    EXPECT_EQ(axis.velocity.back(), 0);
    // Rows in time order, on a schedule of 100 a second.
    for (size_t i = 1; i < record.time.size(); ++i) EXPECT_GT(record.time[i], record.time[i - 1]) << "sample " << i;
    const double spacing = (record.time.back() - record.time.front()) / double(record.time.size() - 1);
    EXPECT_GT(spacing, 0.0095);
    EXPECT_LT(spacing, 0.02);
    EXPECT_FALSE(record.axes[0].Moved());
}

}  // namespace
}  // namespace velmo::simtest
