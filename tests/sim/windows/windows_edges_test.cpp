// The simulator's edges on Windows: the endpoint file's folder must be the
// user's own, a proven connection that never asks loses its place, and the
// state file is checked and locked before anything is served.
#include "../library_calls.h"
#include "../raw_client.h"
#include "sim/endpoint.h"
#include "sim/protocol.h"
#include "../simulator_process.h"

#include <winsock2.h>  // before windows.h, which it brings

#include <gtest/gtest.h>

#include <aclapi.h>
#include <sddl.h>

#include <fstream>

namespace velmo::simtest {
namespace {

class WindowsSimEdges : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_FALSE(m_folder.Path().empty());
        ASSERT_TRUE(m_sim.Ready());
        ASSERT_TRUE(sim::ReadEndpointFile(m_endpoint, m_key));
        LookAt(m_endpoint);
    }
    void TearDown() override { LookAt(""); }

    TempFolder m_folder;
    std::string m_endpoint = m_folder.Endpoint();
    Simulator m_sim{m_endpoint};
    sim::Endpoint m_key;
};

TEST_F(WindowsSimEdges, AProvenConnectionThatNeverAsksLosesItsPlace) {
    RawClient idle(m_endpoint, 6000);
    idle.Prove();
    EXPECT_EQ(idle.Take(sim::kProofBytes).size(), sim::kProofBytes);
    bool closed = false;
    idle.UntilClosed(closed);
    EXPECT_TRUE(closed);
}

// The endpoint file's folder made another user's (here the system's): the
// client reads no key from it and says why.
TEST_F(WindowsSimEdges, AFolderOfAnotherUserIsNotUsed) {
    PSID system = nullptr;
    ASSERT_TRUE(ConvertStringSidToSidA("S-1-5-18", &system));
    SetNamedSecurityInfoA(const_cast<char *>(m_folder.Path().c_str()), SE_FILE_OBJECT, OWNER_SECURITY_INFORMATION,
                          system, nullptr, nullptr, nullptr);
    PSID owner = nullptr;
    PSECURITY_DESCRIPTOR descriptor = nullptr;
    const bool set = GetNamedSecurityInfoA(m_folder.Path().c_str(), SE_FILE_OBJECT, OWNER_SECURITY_INFORMATION, &owner,
                                           nullptr, nullptr, nullptr, &descriptor) == ERROR_SUCCESS &&
                     owner != nullptr && EqualSid(owner, system);
    LocalFree(descriptor);
    LocalFree(system);
    // Wine, for one, gives every file the same owner.
    if (!set) GTEST_SKIP() << "this system keeps no other owner for the folder";
    const Output list = RunVelmo({"list"});
    EXPECT_EQ(list.status, 0);
    EXPECT_EQ(list.text.rfind("no devices\nvelmo: the simulator at " + m_endpoint + " is not used: its folder " +
                                  m_folder.Path() + " belongs to user ",
                              0),
              0u)
        << list.text;
}

TEST(WindowsSimStateFile, IsCheckedAndLockedBeforeAnythingIsServed) {
    TempFolder folder;
    const std::string endpoint = folder.Endpoint();
    const std::string other = folder.File("other.endpoint");
    const std::string state = folder.File("machine.state");
    const Output onFolder = RunVelmo({"sim", "--socket", other, "--state", folder.Path()});
    EXPECT_EQ(onFolder.status, 2);
    EXPECT_EQ(onFolder.text, "velmo sim: " + folder.Path() + ": a folder, not a state file\n");
    {
        Simulator first(endpoint, {"--state", state});
        ASSERT_TRUE(first.Ready());
        char magic[8] = {};
        std::ifstream(state, std::ios::binary).read(magic, sizeof magic);
        EXPECT_EQ(std::string(magic, sizeof magic), "VELMOSIM") << "made at the start, and readable";
        const Output second = RunVelmo({"sim", "--socket", other, "--state", state});
        EXPECT_EQ(second.status, 2);
        EXPECT_EQ(second.text, "velmo sim: " + state + ": another simulator uses this state file\n");
        EXPECT_EQ(GetFileAttributesA(other.c_str()), INVALID_FILE_ATTRIBUTES) << "nothing was served";
        EXPECT_EQ(first.Stop(), 0);
    }
    Simulator next(endpoint, {"--state", state});
    EXPECT_TRUE(next.Ready()) << "a stopped simulator lets go of it";
    EXPECT_EQ(next.Stop(), 0);
}

}  // namespace
}  // namespace velmo::simtest
