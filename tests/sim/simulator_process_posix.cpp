// The test-side simulator process on POSIX: fork and exec, signals.
#include "simulator_process.h"

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <poll.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace velmo::simtest {
namespace {

// Starts the program under test by fork and exec, either to collect its output to the end or to
// keep it running as a simulator that the tests signal. Both ways go through Exec in the child and
// ExitStatus in the parent, which also reaps the child. A Simulator's process id is positive only
// while there is a child still to be reaped; its methods test that before they signal.
[[noreturn]] void Exec(const std::vector<std::string> &args, const Environment &environment) {
    // This runs after the fork, so the variables change in the child alone.
    for (const auto &[name, value] : environment) ::setenv(name.c_str(), value.c_str(), 1);
    std::vector<char *> argv;
    argv.push_back(const_cast<char *>(VELMO_PROGRAM));
    // The pointers borrow the strings of `args`, which stay in place until execv replaces the
    // process.
    for (const std::string &a : args) argv.push_back(const_cast<char *>(a.c_str()));
    argv.push_back(nullptr);
    ::execv(VELMO_PROGRAM, argv.data());
    ::_exit(127);
}

int ExitStatus(int pid) {
    int status = 0;
    // A signal that arrives during the wait interrupts it, and the wait is then taken up again.
    while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {}
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

bool Answers(const std::string &socket) {
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::strncpy(address.sun_path, socket.c_str(), sizeof address.sun_path - 1);
    const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
    // The socket's file existing is not enough: connect succeeds only once something listens on
    // it.
    const bool ok = ::connect(fd, reinterpret_cast<const sockaddr *>(&address), sizeof address) == 0;
    ::close(fd);
    return ok;
}

}  // namespace

Output RunVelmo(const std::vector<std::string> &args, const Environment &environment) {
    int pipeFds[2];
    if (::pipe(pipeFds) != 0) return {};
    const pid_t pid = ::fork();
    if (pid == 0) {
        ::dup2(pipeFds[1], STDOUT_FILENO);
        ::dup2(pipeFds[1], STDERR_FILENO);
        ::close(pipeFds[0]);
        ::close(pipeFds[1]);
        Exec(args, environment);
    }
    ::close(pipeFds[1]);
    Output output;
    char chunk[4096];
    // Zero means that every write end is closed, which is why the parent closes its own first.
    // Reading comes before the wait for the exit, because a child that filled the pipe would
    // otherwise block and never end.
    for (ssize_t n; (n = ::read(pipeFds[0], chunk, sizeof chunk)) != 0;) {
        if (n > 0)
            output.text.append(chunk, size_t(n));
        else if (errno != EINTR)
            break;
    }
    ::close(pipeFds[0]);
    output.status = ExitStatus(pid);
    return output;
}

TempFolder::TempFolder() {
    // mkdtemp writes the chosen name over the X's, so this must be a writable array. On failure
    // the path stays empty and the destructor removes nothing.
    char path[] = "/tmp/velmo-sim-test-XXXXXX";
    if (::mkdtemp(path) != nullptr) m_path = path;
}

TempFolder::~TempFolder() {
    std::error_code ignored;
    if (!m_path.empty()) std::filesystem::remove_all(m_path, ignored);
}

std::string TempFolder::File(const std::string &name) const { return m_path + "/" + name; }

std::string TempFolder::Endpoint() const { return File("sim.sock"); }

void LookAt(const std::string &endpoint) { ::setenv("VELMO_SIM", endpoint.c_str(), 1); }

Simulator::Simulator(const std::string &socket, const std::vector<std::string> &extra, const std::string &output) {
    std::vector<std::string> args{"sim", "--socket", socket};
    args.insert(args.end(), extra.begin(), extra.end());
    m_pid = ::fork();
    if (m_pid == 0) {
        if (output.empty()) {
            ::dup2(::open("/dev/null", O_WRONLY), STDOUT_FILENO);
        } else {
            const int file = ::open(output.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
            ::dup2(file, STDOUT_FILENO);
            ::dup2(file, STDERR_FILENO);
        }
        Exec(args, {});
    }
    // Starting takes a few milliseconds; ten seconds is the limit.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    // The assignment keeps the last answer in m_ready, so it is false when the deadline passes.
    while (!(m_ready = Answers(socket)) && std::chrono::steady_clock::now() < deadline) {
        // A simulator that ended early is reaped here at once, and its id is forgotten because the
        // system may give it to another process.
        if (::waitpid(m_pid, nullptr, WNOHANG) == m_pid) {
            m_pid = -1;
            return;
        }
        ::poll(nullptr, 0, 2);
    }
}

Simulator::~Simulator() {
    if (m_pid > 0) {
        ::kill(m_pid, SIGCONT);
        ::kill(m_pid, SIGKILL);
        ExitStatus(m_pid);
    }
}

void Simulator::Kill() {
    if (m_pid <= 0) return;
    ::kill(m_pid, SIGKILL);
    ExitStatus(m_pid);
    m_pid = -1;
}

void Simulator::Hang() const {
    // The guard matters: kill with an id of -1 would signal every process this one may signal.
    if (m_pid > 0) ::kill(m_pid, SIGSTOP);
}

void Simulator::Resume() const {
    if (m_pid > 0) ::kill(m_pid, SIGCONT);
}

int Simulator::Stop() { return Stop(SIGTERM); }

int Simulator::Stop(int signal) {
    if (m_pid <= 0) return -1;
    ::kill(m_pid, signal);
    // This wait has no limit, so a simulator that is held or ignores the signal blocks the test
    // here.
    const int status = ExitStatus(m_pid);
    m_pid = -1;
    return status;
}

}  // namespace velmo::simtest
