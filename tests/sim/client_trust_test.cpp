// Both ends of the socket: the client talks only to a simulator of its own
// user in a folder nobody else can write to, and the simulator's socket is
// its user's alone.
#include "simulator_fixture.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <poll.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

namespace velmo::simtest {
namespace {

constexpr uid_t kNobody = 65534;  // "nobody" on Debian

// A server of user nobody: it listens in a folder of its own and reports,
// for each connection when it ends, how many bytes the client sent it.
class ForeignServer {
public:
    explicit ForeignServer(const std::string &folder) : m_socket(folder + "/foreign.sock") {
        ::chown(folder.c_str(), kNobody, kNobody);
        int ready[2];
        if (::pipe(m_report) != 0 || ::pipe(ready) != 0) return;
        m_pid = ::fork();
        if (m_pid == 0) {
            if (::setgid(kNobody) != 0 || ::setuid(kNobody) != 0) ::_exit(1);
            sockaddr_un address{};
            address.sun_family = AF_UNIX;
            std::strncpy(address.sun_path, m_socket.c_str(), sizeof address.sun_path - 1);
            const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
            if (::bind(fd, reinterpret_cast<const sockaddr *>(&address), sizeof address) != 0 || ::listen(fd, 64) != 0)
                ::_exit(1);
            [[maybe_unused]] ssize_t n = ::write(ready[1], "r", 1);
            for (int client; (client = ::accept(fd, nullptr, nullptr)) >= 0;) {
                uint32_t received = 0;
                char chunk[4096];
                for (ssize_t got; (got = ::recv(client, chunk, sizeof chunk, 0)) > 0;) received += uint32_t(got);
                n = ::write(m_report[1], &received, sizeof received);
                ::close(client);
            }
            ::_exit(0);
        }
        ::close(m_report[1]);
        char byte = 0;
        m_ready = ::read(ready[0], &byte, 1) == 1;
        ::close(ready[0]);
        ::close(ready[1]);
    }
    ~ForeignServer() {
        if (m_pid > 0) {
            ::kill(m_pid, SIGKILL);
            ::waitpid(m_pid, nullptr, 0);
        }
        ::close(m_report[0]);
    }
    bool Ready() const { return m_ready; }
    const std::string &Socket() const { return m_socket; }
    // Connections that have ended so far, and the bytes sent over them.
    void Take(int &connections, uint32_t &bytes) const {
        connections = 0;
        bytes = 0;
        pollfd p{m_report[0], POLLIN, 0};
        uint32_t received = 0;
        while (::poll(&p, 1, 200) == 1 && ::read(m_report[0], &received, sizeof received) == sizeof received) {
            ++connections;
            bytes += received;
        }
    }

private:
    std::string m_socket;
    pid_t m_pid = -1;
    int m_report[2] = {-1, -1};
    bool m_ready = false;
};

class ClientTrust : public ::testing::Test {
protected:
    void SetUp() override {
        if (::geteuid() != 0) GTEST_SKIP() << "needs root, to act as a second user";
        ASSERT_FALSE(m_folder.Path().empty());
    }
    TempFolder m_folder;
    std::string m_socket = m_folder.Path() + "/sim.sock";
};

// A simulator of this user's at the path, its folder or socket then made
// another user's, or opened to others: the client lists nothing and says why.
TEST_F(ClientTrust, AFolderOrSocketOfAnotherUserIsNotUsed) {
    const std::string &folder = m_folder.Path();
    struct Case {
        const char *name;
        void (*spoil)(const std::string &folder, const std::string &socket);
        std::string reason;
    };
    const Case cases[] = {
        {"folder of another user",
         [](const std::string &f, const std::string &) { ::chown(f.c_str(), kNobody, kNobody); },
         "its folder " + folder + " belongs to user nobody (65534)"},
        {"folder that others may write to", [](const std::string &f, const std::string &) { ::chmod(f.c_str(), 0777); },
         "its folder " + folder + " (user root (0)) may be written by others (mode 0777)"},
        {"folder that the group may write to",
         [](const std::string &f, const std::string &) { ::chmod(f.c_str(), 0770); },
         "its folder " + folder + " (user root (0)) may be written by others (mode 0770)"},
        {"socket of another user",
         [](const std::string &, const std::string &s) { ::chown(s.c_str(), kNobody, kNobody); },
         "the socket belongs to user nobody (65534)"},
    };
    for (const Case &c : cases) {
        Simulator sim(m_socket);
        ASSERT_TRUE(sim.Ready()) << c.name;
        const Output before = RunVelmo({"list"}, {{"VELMO_SIM", m_socket}});
        EXPECT_EQ(before.text, "0  Velmo Virtual Controller  VV000001  simulator  " + m_socket + "\n") << c.name;
        c.spoil(folder, m_socket);
        const std::string why = "velmo: the simulator at " + m_socket + " is not used: " + c.reason + "\n";
        const Output list = RunVelmo({"list"}, {{"VELMO_SIM", m_socket}});
        EXPECT_EQ(list.status, 0) << c.name;
        EXPECT_EQ(list.text, "no devices\n" + why) << c.name;
        const Output exec = RunVelmo({"exec", "wr tgpos 4711"}, {{"VELMO_SIM", m_socket}});
        EXPECT_EQ(exec.status, 1) << c.name;
        EXPECT_EQ(exec.text, "velmo: cannot open device 0: 6 RC_NOT_FOUND (no such device)\n" + why) << c.name;
        ::chown(folder.c_str(), 0, 0);
        ::chmod(folder.c_str(), 0700);
        ::chown(m_socket.c_str(), 0, 0);
        EXPECT_EQ(sim.Stop(), 0) << c.name;
    }
}

// Another user's server behind a socket of this user's in this user's
// folder (the socket moved there): the client checks the server's
// credentials before it sends a byte.
TEST_F(ClientTrust, AServerOfAnotherUserIsToldNothing) {
    TempFolder theirs;
    ForeignServer foreign(theirs.Path());
    ASSERT_TRUE(foreign.Ready());
    ASSERT_EQ(::rename(foreign.Socket().c_str(), m_socket.c_str()), 0);
    ASSERT_EQ(::chown(m_socket.c_str(), 0, 0), 0);

    const std::string why = "velmo: the simulator at " + m_socket + " is not used: it runs as user nobody (65534)\n";
    const Output list = RunVelmo({"list"}, {{"VELMO_SIM", m_socket}});
    EXPECT_EQ(list.text, "no devices\n" + why);
    const Output exec = RunVelmo({"exec", "wr tgpos 4711"}, {{"VELMO_SIM", m_socket}});
    EXPECT_EQ(exec.status, 1);
    EXPECT_EQ(exec.text, "velmo: cannot open device 0: 6 RC_NOT_FOUND (no such device)\n" + why);
    int connections = 0;
    uint32_t bytes = 0;
    foreign.Take(connections, bytes);
    EXPECT_GT(connections, 0) << "the clients did connect";
    EXPECT_EQ(bytes, 0u) << "and sent nothing";
}

// ------------------------------------------------------------ the server's side

// The simulator of two controllers that the shared scenarios use.
class ServerLimits : public SimulatorTest {};

TEST_F(ServerLimits, TheSocketHasTheModeTheManualGives) {
    struct stat info {};
    ASSERT_EQ(::lstat(m_socket.c_str(), &info), 0);
    EXPECT_TRUE(S_ISSOCK(info.st_mode));
    EXPECT_EQ(info.st_mode & 07777, 0600u);
}

}  // namespace
}  // namespace velmo::simtest
