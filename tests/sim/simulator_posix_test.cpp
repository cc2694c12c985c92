// `velmo sim` on POSIX: what a Unix socket, fork and signals let a test
// do that the shared scenarios (simulator_test.cpp) cannot: a client
// process killed mid-exchange, every stop signal, and the motion log.
#include "library_calls.h"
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
