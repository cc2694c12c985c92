// The simulator's edges on Windows: the endpoint file's folder must be the
// user's own, a client beyond the limit is told the simulator is full, a
// proven connection that never asks loses its place, and the state file is
// checked and locked before anything is served.
#include "../library_calls.h"
#include "../message_bytes.h"
#include "sim/endpoint.h"
#include "sim/protocol.h"
#include "../simulator_process.h"

#include <winsock2.h>  // before windows.h, which it brings

#include <gtest/gtest.h>

#include <aclapi.h>
#include <sddl.h>

#include <fstream>
#include <memory>

namespace velmo::simtest {
namespace {

// A loopback connection that has proved itself with the endpoint's key.
class Proven {
public:
    explicit Proven(const sim::Endpoint &endpoint) {
        m_socket = socket(AF_INET, SOCK_STREAM, IPPROTO_TCP);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_port = htons(endpoint.port);
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        const DWORD limitMs = 6000;
        setsockopt(m_socket, SOL_SOCKET, SO_RCVTIMEO, reinterpret_cast<const char *>(&limitMs), sizeof limitMs);
        EXPECT_EQ(connect(m_socket, reinterpret_cast<const sockaddr *>(&address), sizeof address), 0);
        const auto proof = endpoint.ClientProof();
        send(m_socket, reinterpret_cast<const char *>(proof.data()), int(proof.size()), 0);
    }
    ~Proven() { closesocket(m_socket); }
    void Send(const std::vector<uint8_t> &bytes) const {
        send(m_socket, reinterpret_cast<const char *>(bytes.data()), int(bytes.size()), 0);
    }
    // Up to `size` bytes, fewer when the connection ends first.
    std::vector<uint8_t> Take(size_t size) const {
        std::vector<uint8_t> bytes(size);
        size_t got = 0;
        for (int n = 1; got < size && n > 0; got += size_t(n > 0 ? n : 0))
            n = recv(m_socket, reinterpret_cast<char *>(bytes.data() + got), int(size - got), 0);
        bytes.resize(got);
        return bytes;
    }
    // Whether the server closed the connection (rather than the time-out).
    bool Closed() const {
        char chunk[256];
        int n = 0;
        while ((n = recv(m_socket, chunk, sizeof chunk, 0)) > 0) {}
        return n == 0 || WSAGetLastError() == WSAECONNRESET;
    }

private:
    SOCKET m_socket = INVALID_SOCKET;
};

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

TEST_F(WindowsSimEdges, AClientBeyondTheLimitIsToldTheSimulatorIsFull) {
    std::vector<std::unique_ptr<Proven>> held;
    for (int i = 0; i < 64; ++i) {
        held.push_back(std::make_unique<Proven>(m_key));
        held.back()->Send(Encoded(sim::Kind::List));
        ASSERT_EQ(held.back()->Take(sim::kProofBytes).size(), sim::kProofBytes) << "client " << i;
        ASSERT_GT(held.back()->Take(14).size(), 0u) << "client " << i << " is served";
    }
    Proven extra(m_key);
    EXPECT_EQ(extra.Take(64), (std::vector<uint8_t>{10, 0, 0, 0, 0x81, 5, 0, 0, 0, 2, 0, 0, 0, 0}));
    EXPECT_TRUE(extra.Closed());
    const Output list = RunVelmo({"list"});
    EXPECT_EQ(list.status, 0);
    EXPECT_EQ(list.text, "no devices\nvelmo: the simulator at " + m_endpoint + " is full\n");
}

TEST_F(WindowsSimEdges, AProvenConnectionThatNeverAsksLosesItsPlace) {
    Proven idle(m_key);
    EXPECT_EQ(idle.Take(sim::kProofBytes).size(), sim::kProofBytes);
    EXPECT_TRUE(idle.Closed());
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
