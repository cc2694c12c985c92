// What a run of the simulator keeps and says: the state file is checked and
// locked before it serves and saved without following anyone's link, the
// motion log's write errors are told, and it names where it serves.
#include "simulator_process.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <poll.h>
#include <sys/stat.h>
#include <unistd.h>

namespace velmo::simtest {
namespace {

std::string Contents(const std::string &path) {
    std::ifstream file(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
}

// The file's contents once they hold `wanted`, or after five seconds.
std::string AwaitText(const std::string &path, const std::string &wanted) {
    std::string text;
    for (int i = 0; i < 250 && (text = Contents(path)).find(wanted) == std::string::npos; ++i) ::poll(nullptr, 0, 20);
    return text;
}

class SimulatorRun : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_FALSE(m_folder.Path().empty()); }
    std::string In(const std::string &name) const { return m_folder.Path() + "/" + name; }

    TempFolder m_folder;
    std::string m_socket = In("sim.sock");
    std::string m_state = In("machine.state");
};

// Every state path that cannot be kept is refused before anything is
// served, so no run's flash and EEPROM are lost at its stop.
TEST_F(SimulatorRun, AStatePathThatCannotBeKeptIsRefusedAtTheStart) {
    std::ofstream(In("plain")) << "x";
    ASSERT_EQ(::mkfifo(In("fifo").c_str(), 0600), 0);
    struct Case {
        std::string path;
        std::string message;
    };
    const Case cases[] = {
        {m_folder.Path(), m_folder.Path() + ": a folder, not a state file"},
        {In("none/machine.state"), In("none") + ": No such file or directory"},
        {In("plain/machine.state"), In("plain") + ": Not a directory"},
        {In("fifo"), In("fifo") + ": not a regular file"},
    };
    for (const Case &c : cases) {
        const Output output = RunVelmo({"sim", "--socket", m_socket, "--state", c.path});
        EXPECT_EQ(output.status, 2) << c.path;
        EXPECT_EQ(output.text, "velmo sim: " + c.message + "\n") << c.path;
        EXPECT_NE(::access(m_socket.c_str(), F_OK), 0) << c.path << ": nothing was served";
    }
}

// A missing state file is made at the start and locked: a second simulator
// on it is refused, and the first one's state is the one kept.
TEST_F(SimulatorRun, AStateFileServesOneSimulatorAtATime) {
    Simulator first(m_socket, {"--state", m_state});
    ASSERT_TRUE(first.Ready());
    EXPECT_EQ(Contents(m_state).compare(0, 8, "VELMOSIM"), 0) << "made at the start";
    const Output second = RunVelmo({"sim", "--socket", In("other.sock"), "--state", m_state});
    EXPECT_EQ(second.status, 2);
    EXPECT_EQ(second.text, "velmo sim: " + m_state + ": another simulator uses this state file\n");
    ASSERT_EQ(RunVelmo({"exec", "wr tgpos 5 0"}, {{"VELMO_SIM", m_socket}}).status, 0) << "the first one serves";
    EXPECT_EQ(first.Stop(), 0);
    Simulator next(m_socket, {"--state", m_state});
    EXPECT_TRUE(next.Ready()) << "a stopped simulator lets go of it";
}

// Someone who may write to the state file's folder puts links where a save
// might write: the save writes a file of its own and renames it over the
// state file, so the links' targets are untouched.
TEST_F(SimulatorRun, TheSaveFollowsNoLinkPutBesideTheStateFile) {
    const std::string victim = In("victim");
    std::ofstream(victim) << "the user's own file";
    ::chmod(victim.c_str(), 0600);
    ASSERT_EQ(::symlink(victim.c_str(), (m_state + ".new").c_str()), 0);
    ASSERT_EQ(::symlink(victim.c_str(), (m_state + ".tmp").c_str()), 0);
    Simulator sim(m_socket, {"--state", m_state});
    ASSERT_TRUE(sim.Ready());
    ASSERT_EQ(sim.Stop(), 0);
    EXPECT_EQ(Contents(victim), "the user's own file");
    struct stat info {};
    ASSERT_EQ(::lstat(m_state.c_str(), &info), 0);
    EXPECT_TRUE(S_ISREG(info.st_mode)) << "the state file is a file of the simulator's, not a link";
    EXPECT_EQ(info.st_mode & 0777, 0600u);
    EXPECT_EQ(Contents(m_state).compare(0, 8, "VELMOSIM"), 0);
    std::error_code ignored;
    EXPECT_TRUE(std::filesystem::is_symlink(m_state + ".new", ignored)) << "left as it was";
    // Nothing but the state file and the planted names is left behind.
    size_t files = 0;
    for ([[maybe_unused]] const auto &entry : std::filesystem::directory_iterator(m_folder.Path())) ++files;
    EXPECT_EQ(files, 4u) << "victim, the two links and the state file";
}

// A disk that is full under the motion log: the error is told once, at
// once, the simulator serves on, and its stop reports the loss.
TEST_F(SimulatorRun, AFullDiskUnderTheLogIsToldAndFailsTheStop) {
    const std::string output = In("output.txt");
    Simulator sim(m_socket, {"--log", "/dev/full"}, output);
    ASSERT_TRUE(sim.Ready());
    const std::string error = "velmo sim: /dev/full: No space left on device; the log ends here\n";
    EXPECT_NE(AwaitText(output, error).find(error), std::string::npos);
    EXPECT_EQ(RunVelmo({"list"}, {{"VELMO_SIM", m_socket}}).text,
              "0  Velmo Virtual Controller  VV000001  simulator  " + m_socket + "\n")
        << "serving goes on";
    EXPECT_EQ(sim.Stop(), 1);
    EXPECT_EQ(Contents(output), "velmo sim: serving 1 controller(s) at " + m_socket + "\n" + error);
}

TEST_F(SimulatorRun, ItNamesWhereItServes) {
    const std::string output = In("output.txt");
    Simulator sim(m_socket, {"--controllers", "3"}, output);
    ASSERT_TRUE(sim.Ready());
    EXPECT_EQ(sim.Stop(), 0);
    EXPECT_EQ(Contents(output), "velmo sim: serving 3 controller(s) at " + m_socket + "\n");
}

}  // namespace
}  // namespace velmo::simtest
