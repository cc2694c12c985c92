// `velmo sim` as a device of its own: each test starts a simulator on a
// private socket and reaches it through this process's FT_* functions, the
// library, the console program or raw sockets.
#include "library_calls.h"
#include "message_bytes.h"
#include "motion_record.h"
#include "sim/connection.h"
#include "sim/protocol.h"
#include "sim_fixture.h"
#include "velmo_d2xx_record.h"
#include "velmo_virtual.h"
#include "velmodll.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace velmo::simtest {
namespace {

using Clock = std::chrono::steady_clock;

class SimulatorTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_FALSE(m_folder.Path().empty());
        ::setenv("VELMO_SIM", m_socket.c_str(), 1);
        ASSERT_TRUE(m_sim.Ready());
    }
    void TearDown() override { ::setenv("VELMO_SIM", "", 1); }

    TempFolder m_folder;
    std::string m_socket = m_folder.Path() + "/sim.sock";
    Simulator m_sim{m_socket, {"--controllers", "2"}};
};

TEST_F(SimulatorTest, StateCarriesFromOneClientProcessToTheNext) {
    // 20000 counts at 20000 counts/s: a move of about 1.2 s.
    Output started = RunVelmo({"exec", "wr tgpos 20000 1", "wr mov 1 1"});
    ASSERT_EQ(started.status, 0) << started.text;
    Output read = RunVelmo({"exec", "rd tgpos 1", "rd proffin 1"});
    EXPECT_EQ(read.text, "rd tgpos 1  = 20000 (0x00004E20)\nrd proffin 1  = 0 (0x0000)\n") << "still moving";
    // The move started by the first process is watched to its end by others.
    const auto deadline = Clock::now() + std::chrono::seconds(10);
    std::string watched;
    while ((watched = RunVelmo({"exec", "rd proffin 1"}).text) != "rd proffin 1  = 65535 (0xFFFF)\n" &&
           Clock::now() < deadline)
        ::poll(nullptr, 0, 50);
    EXPECT_EQ(watched, "rd proffin 1  = 65535 (0xFFFF)\n");
    EXPECT_EQ(RunVelmo({"exec", "rd pos 1"}).text, "rd pos 1  = 20000 (0x00004E20)\n");
    // The second controller is a machine of its own.
    EXPECT_EQ(RunVelmo({"exec", "-d", "1", "rd tgpos 1"}).text, "rd tgpos 1  = 0 (0x00000000)\n");
}

TEST_F(SimulatorTest, SecondOpenIsRefusedUntilTheFirstCloses) {
    FT_HANDLE first = OpenBySerial("VV000001");
    FT_HANDLE second = nullptr;
    EXPECT_EQ(FT_Open(0, &second), FT_DEVICE_NOT_OPENED);
    OpenBySerial("VV000001", FT_DEVICE_NOT_OPENED);
    EXPECT_EQ(RunVelmo({"exec", "rd pos 0"}).status, 1) << "a device that cannot be opened";
    EXPECT_EQ(RunVelmo({"exec", "-d", "1", "rd pos 0"}).status, 0) << "the other controller is free";
    EXPECT_EQ(WriteAndRead(first, 77), 77);
    EXPECT_EQ(FT_Close(first), FT_OK);
    ASSERT_EQ(FT_Open(0, &second), FT_OK);
    EXPECT_EQ(WriteAndRead(second, 78), 78);
    FT_Close(second);
}

TEST_F(SimulatorTest, TwoThreadsExchangeWithTwoControllersAtOnce) {
    FT_HANDLE handles[2] = {OpenBySerial("VV000001"), OpenBySerial("VV000002")};
    int wrong[2] = {0, 0};
    auto exchange = [&](int which) {
        for (int i = 0; i < 200; ++i)
            if (WriteAndRead(handles[which], which * 100000 + i) != which * 100000 + i) ++wrong[which];
    };
    std::thread first(exchange, 0), second(exchange, 1);
    first.join();
    second.join();
    EXPECT_EQ(wrong[0], 0);
    EXPECT_EQ(wrong[1], 0);
    for (FT_HANDLE h : handles) FT_Close(h);
}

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

TEST_F(SimulatorTest, ASimulatorKilledMidExchangeFailsTheCallsAtOnce) {
    FT_HANDLE handle = OpenBySerial("VV000001");
    ASSERT_EQ(WriteAndRead(handle, 5), 5);
    m_sim.Signal(SIGKILL);
    m_sim.Stop();
    const auto start = Clock::now();
    uint8_t bytes[] = {0x46, 0x80, 0x00};
    DWORD done = 99;
    EXPECT_EQ(FT_Write(handle, bytes, sizeof bytes, &done), FT_IO_ERROR);
    EXPECT_EQ(done, 0u);
    EXPECT_EQ(FT_Read(handle, bytes, 2, &done), FT_IO_ERROR);
    EXPECT_NE(VELMO_WRParamStr(handle, "wr tgpos 1 0", 0), RC_OK);
    EXPECT_LT(Clock::now() - start, std::chrono::milliseconds(500));
    EXPECT_EQ(FT_Close(handle), FT_OK);
    DWORD count = 99;
    EXPECT_EQ(FT_ListDevices(&count, nullptr, FT_LIST_NUMBER_ONLY), FT_OK);
    EXPECT_EQ(count, 0u);
}

TEST_F(SimulatorTest, AStoppedSimulatorFailsTheCallWithinTheTimeOut) {
    FT_HANDLE handle = OpenBySerial("VV000001");
    m_sim.Signal(SIGSTOP);
    const auto start = Clock::now();
    uint8_t bytes[] = {0x46, 0x80, 0x00};
    DWORD done = 0;
    EXPECT_EQ(FT_Write(handle, bytes, sizeof bytes, &done), FT_IO_ERROR);
    const auto waited = Clock::now() - start;
    EXPECT_GE(waited, std::chrono::milliseconds(sim::kReplyTimeoutMs - 50));
    EXPECT_LT(waited, std::chrono::milliseconds(sim::kReplyTimeoutMs + 1000));
    // The connection is given up: the next call fails at once.
    const auto again = Clock::now();
    EXPECT_EQ(FT_Read(handle, bytes, 1, &done), FT_IO_ERROR);
    EXPECT_LT(Clock::now() - again, std::chrono::milliseconds(100));
    m_sim.Signal(SIGCONT);
    EXPECT_EQ(FT_Close(handle), FT_OK);
}

TEST_F(SimulatorTest, ASecondSimulatorOnTheSameSocketIsRefused) {
    const Output second = RunVelmo({"sim", "--socket", m_socket});
    EXPECT_EQ(second.status, 2);
    EXPECT_EQ(second.text, "velmo sim: " + m_socket + ": a simulator already runs there\n");
    FT_HANDLE handle = OpenBySerial("VV000002");
    EXPECT_EQ(WriteAndRead(handle, 3), 3) << "the first one still serves";
    FT_Close(handle);
}

TEST_F(SimulatorTest, TheSocketOfAKilledSimulatorIsTakenOver) {
    m_sim.Signal(SIGKILL);
    m_sim.Stop();
    ASSERT_EQ(::access(m_socket.c_str(), F_OK), 0) << "a killed simulator leaves its socket";
    Simulator next(m_socket);
    ASSERT_TRUE(next.Ready());
    FT_HANDLE handle = OpenBySerial("VV000001");
    EXPECT_EQ(WriteAndRead(handle, 12), 12);
    FT_Close(handle);
    EXPECT_EQ(next.Stop(), 0);
    EXPECT_NE(::access(m_socket.c_str(), F_OK), 0) << "a simulator that stops removes its socket";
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

// ------------------------------------------------------------ same bytes

struct Traced {
    std::vector<d2xx::Transfer> transfers;
};

void Collect(const d2xx::Transfer &t, void *context) { static_cast<Traced *>(context)->transfers.push_back(t); }

// The library's worked lines on one open device, every FT_* call traced.
std::vector<d2xx::Transfer> RunLines(const char *serial) {
    Traced traced;
    FT_HANDLE handle = OpenBySerial(serial);
    d2xx::SetTraceSink(Collect, &traced);
    int32_t value[2] = {};
    EXPECT_EQ(VELMO_WRParamStr(handle, "wr tgpos 5000 1", 0), RC_OK);
    EXPECT_EQ(VELMO_RDParamStr(handle, "rd tgpos 1", value, 0), RC_OK);
    EXPECT_EQ(value[0], 5000);
    EXPECT_EQ(VELMO_WRParamStr(handle, "wr waitfilt ffffh", 0), RC_OK);
    EXPECT_EQ(VELMO_LDParamStr(handle, "LD tgvel 2 -100 1 3", 0), RC_OK);
    EXPECT_EQ(VELMO_RDParamStr(handle, "rd tsmod 3", value, 0), RC_OK);
    EXPECT_EQ(VELMO_WRParamStr(handle, "wr gear &pos 2", 1), RC_OK);
    EXPECT_EQ(VELMO_RDParamStr(handle, "rd gear 2", value, 1), RC_OK);
    EXPECT_EQ(VELMO_GetWordData(handle, 0, value), 0);
    d2xx::SetTraceSink(nullptr, nullptr);
    FT_Close(handle);
    return traced.transfers;
}

TEST_F(SimulatorTest, TheLibrarySendsAndGetsTheSameBytesAsInProcess) {
    const vc::DeviceId local = vc::AddController({"Velmo Virtual Controller", "VL000001", 0x0201});
    const std::vector<d2xx::Transfer> inProcess = RunLines("VL000001");
    vc::RemoveController(local);
    const std::vector<d2xx::Transfer> simulated = RunLines("VV000001");
    ASSERT_EQ(simulated.size(), inProcess.size());
    for (size_t i = 0; i < simulated.size(); ++i) {
        const d2xx::Transfer &s = simulated[i], &p = inProcess[i];
        EXPECT_EQ(s.call, p.call) << "call " << i;
        EXPECT_EQ(s.arg1, p.arg1) << "call " << i;
        EXPECT_EQ(s.done, p.done) << "call " << i;
        EXPECT_EQ(s.status, p.status) << "call " << i;
        EXPECT_EQ(s.out, p.out) << "call " << i << " " << d2xx::CallName(s.call);
        EXPECT_EQ(s.in, p.in) << "call " << i << " " << d2xx::CallName(s.call);
    }
    const std::vector<vc::Frame> frames = vc::DecodeFrames(simulated);
    ASSERT_EQ(frames.size(), vc::DecodeFrames(inProcess).size());
    EXPECT_GE(frames.size(), 7u);
    for (size_t i = 0; i < frames.size(); ++i)
        EXPECT_EQ(frames[i].words, vc::DecodeFrames(inProcess)[i].words) << "frame " << i;
}

// ------------------------------------------------------------ state file

TEST(SimulatorState, FlashAndEepromAreKeptAcrossRestarts) {
    TempFolder folder;
    const std::string socket = folder.Path() + "/sim.sock";
    const std::string state = folder.Path() + "/machine.state";
    ::setenv("VELMO_SIM", socket.c_str(), 1);
    uint8_t page[256];
    for (int i = 0; i < 256; ++i) page[i] = uint8_t(i ^ 0x5A);
    {
        Simulator sim(socket, {"--state", state});
        ASSERT_TRUE(sim.Ready());
        FT_HANDLE handle = OpenBySerial("VV000001");
        ASSERT_EQ(VELMO_SetEEPROMBlock(handle, 0x1200, 0x1300, page), RC_OK);
        ASSERT_EQ(VELMO_EEPWaitForWrite(handle), RC_OK);
        FT_PROGRAM_DATA record{};
        ASSERT_EQ(FT_EE_Read(handle, &record), FT_OK);
        std::strcpy(record.Description, "Bench fixture 7");
        ASSERT_EQ(FT_EE_Program(handle, &record), FT_OK);
        FT_Close(handle);
        char listed[FT_STRING_MAX] = "";
        ASSERT_EQ(FT_ListDevices(0, listed, FT_LIST_BY_INDEX | FT_OPEN_BY_DESCRIPTION), FT_OK);
        EXPECT_STREQ(listed, "Bench fixture 7") << "listed by its new name at once";
        ASSERT_EQ(sim.Stop(), 0);
    }
    {
        Simulator sim(socket, {"--state", state});
        ASSERT_TRUE(sim.Ready());
        char description[FT_STRING_MAX] = "";
        ASSERT_EQ(FT_ListDevices(0, description, FT_LIST_BY_INDEX | FT_OPEN_BY_DESCRIPTION), FT_OK);
        EXPECT_STREQ(description, "Bench fixture 7");
        FT_HANDLE handle = OpenBySerial("VV000001");
        FT_PROGRAM_DATA record{};
        ASSERT_EQ(FT_EE_Read(handle, &record), FT_OK);
        EXPECT_STREQ(record.Description, "Bench fixture 7");
        EXPECT_STREQ(record.SerialNumber, "VV000001");
        FT_Close(handle);
        ASSERT_EQ(sim.Stop(), 0);
    }
    // The second run loaded the image and saved it again.
    std::ifstream file(state, std::ios::binary);
    const std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    const size_t flashAt = 8 + 4 + 4 + sim::kRecordBytes + 4;
    ASSERT_EQ(bytes.size(), flashAt + vc::kFlashBytes);
    EXPECT_TRUE(std::equal(page, page + 256, bytes.begin() + std::ptrdiff_t(flashAt + 0x1200)));
    EXPECT_EQ(bytes[flashAt + 0x11FF], 0xFF);
    EXPECT_EQ(bytes[flashAt + 0x1300], 0xFF);
    {
        Simulator fresh(socket);
        char description[FT_STRING_MAX] = "";
        ASSERT_EQ(FT_ListDevices(0, description, FT_LIST_BY_INDEX | FT_OPEN_BY_DESCRIPTION), FT_OK);
        EXPECT_STREQ(description, "Velmo Virtual Controller") << "without --state nothing is kept";
    }
    ::setenv("VELMO_SIM", "", 1);
}

TEST(SimulatorState, EveryStopSignalSavesTheState) {
    TempFolder folder;
    const std::string socket = folder.Path() + "/sim.sock";
    ::setenv("VELMO_SIM", socket.c_str(), 1);
    for (const auto &[signal, name] : {std::pair{SIGINT, "SIGINT"}, {SIGTERM, "SIGTERM"}, {SIGHUP, "SIGHUP"}}) {
        const std::string state = folder.Path() + "/" + name + ".state";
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
    ::setenv("VELMO_SIM", "", 1);
}

TEST(SimulatorState, AFileThatIsNotAStateFileIsRefused) {
    TempFolder folder;
    const std::string state = folder.Path() + "/not.state";
    std::ofstream(state) << "VELMOSIM but not really";
    Output output = RunVelmo({"sim", "--socket", folder.Path() + "/s.sock", "--state", state});
    EXPECT_EQ(output.status, 2);
    EXPECT_EQ(output.text, "velmo sim: " + state + ": not a simulator state file\n");
}

// ------------------------------------------------------------ what it shows

TEST(SimulatorLog, FollowsAMoveWhileNoClientAsks) {
    TempFolder folder;
    const std::string socket = folder.Path() + "/sim.sock";
    const std::string log = folder.Path() + "/motion.csv";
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

TEST(SimulatorOptions, BadOptionsAreRefused) {
    struct Case {
        std::vector<std::string> args;
        std::string message;
    };
    const Case cases[] = {
        {{"--controllers", "0"}, "velmo sim: --controllers takes 1 to 16, not \"0\"\n"},
        {{"--controllers=17"}, "velmo sim: --controllers takes 1 to 16, not \"17\"\n"},
        {{"--controllers", "2x"}, "velmo sim: --controllers takes 1 to 16, not \"2x\"\n"},
        {{"--speed", "2"}, "velmo sim: unknown option --speed\n"},
        {{"--log"}, "velmo sim: --log needs a value\n"},
        {{"--state="}, "velmo sim: --state needs a file, not \"\"\n"},
        {{"extra"},
         "velmo sim: too many operands\nUsage: velmo sim [--controllers N] [--state FILE] [--socket PATH] "
         "[--log FILE.csv] [--bridge-timing]\n"},
    };
    for (const Case &c : cases) {
        std::vector<std::string> args{"sim"};
        args.insert(args.end(), c.args.begin(), c.args.end());
        const Output output = RunVelmo(args, {{"VELMO_SIM", "/nonexistent/sim.sock"}});
        EXPECT_EQ(output.status, 2) << c.message;
        EXPECT_EQ(output.text, c.message + "Try `velmo sim --help`.\n");
    }
}

// ------------------------------------------------------------ the list

TEST(SimulatorList, ShowsTheSimulatorAndTheInProcessControllerOnlyWhenAskedFor) {
    TempFolder folder;
    const std::string socket = folder.Path() + "/sim.sock";
    const std::string simulated = "  simulator  " + socket + "\n";
    const std::string one = "0  Velmo Virtual Controller  VV000001  virtual  this process\n";
    const std::string two =
        "0  Velmo Virtual Controller  VV000001" + simulated + "1  Velmo Virtual Controller  VV000002" + simulated;
    struct Case {
        const char *name;
        bool simulator;
        Environment environment;
        std::string expected;
    };
    const Case cases[] = {
        {"nothing", false, {{"VELMO_SIM", socket}}, "no devices\n"},
        {"in-process asked for", false, {{"VELMO_SIM", socket}, {"VELMO_VIRTUAL", "1"}}, one},
        {"VELMO_VIRTUAL other than 1", false, {{"VELMO_SIM", socket}, {"VELMO_VIRTUAL", "yes"}}, "no devices\n"},
        {"simulator", true, {{"VELMO_SIM", socket}}, two},
        {"simulator, then in-process",
         true,
         {{"VELMO_SIM", socket}, {"VELMO_VIRTUAL", "1"}},
         two + "2  Velmo Virtual Controller  VV000001  virtual  this process\n"},
        {"simulator not looked for", true, {{"VELMO_SIM", ""}}, "no devices\n"},
    };
    for (const Case &c : cases) {
        std::unique_ptr<Simulator> sim;
        if (c.simulator) sim = std::make_unique<Simulator>(socket, std::vector<std::string>{"--controllers=2"});
        const Output output = RunVelmo({"list"}, c.environment);
        EXPECT_EQ(output.status, 0) << c.name;
        EXPECT_EQ(output.text, c.expected) << c.name;
    }
}

TEST(SimulatorList, AScriptForTheMachineFindsNoDeviceWithoutOne) {
    TempFolder folder;
    const Output output =
        RunVelmo({"exec", "-c", "1", "wr tgpos 10000 0", "wr mov 1 0"}, {{"VELMO_SIM", folder.Path() + "/none.sock"}});
    EXPECT_EQ(output.status, 1);
    EXPECT_EQ(output.text.find("ok"), std::string::npos) << output.text;
    EXPECT_NE(output.text.find("cannot open device"), std::string::npos) << output.text;
}

}  // namespace
}  // namespace velmo::simtest
