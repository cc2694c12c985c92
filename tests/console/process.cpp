/*
 * Starts the console binary as a child and gathers what it prints, either in one call or through
 * an object that a test steers while the child runs. Both ways connect the child's descriptors
 * first, then pass input, then read until the outputs end, and reap the child last to turn its
 * wait status into one number. Reading comes before waiting because a child blocked on a full pipe
 * cannot exit. Ten seconds without output end the reading.
 */
#include "process.h"

#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>

namespace velmo::console::testing {
namespace {

// argv points into the strings of `words`, so these must stay alive and unchanged until execv.
// After a failed execv, _exit keeps the forked copy from running the test program's exit handlers
// and flushing its buffers a second time.
[[noreturn]] void Exec(const std::vector<std::string> &args) {
    std::vector<std::string> words = {VELMO_BINARY};
    words.insert(words.end(), args.begin(), args.end());
    std::vector<char *> argv;
    for (std::string &word : words) argv.push_back(word.data());
    argv.push_back(nullptr);
    execv(argv[0], argv.data());
    _exit(127);
}

// Exit status 3 gives 3; death by SIGINT, signal 2, gives 130.
int StatusOf(int raw) { return WIFEXITED(raw) ? WEXITSTATUS(raw) : 128 + WTERMSIG(raw); }

// Reads both descriptors to their end (a pty's end is EIO).
void Drain(int out, int err, std::string &outText, std::string &errText) {
    std::vector<pollfd> fds;
    // A negative descriptor is left out: a terminal has no separate error stream.
    if (out >= 0) fds.push_back({out, POLLIN, 0});
    if (err >= 0) fds.push_back({err, POLLIN, 0});
    while (!fds.empty()) {
        if (poll(fds.data(), fds.size(), 10000) <= 0) break;
        for (size_t i = 0; i < fds.size();) {
            char buffer[4096];
            // A hang-up is read too: bytes may still be waiting, and the end shows as a read that
            // returns no data.
            if ((fds[i].revents & (POLLIN | POLLHUP | POLLERR)) == 0) {
                ++i;
                continue;
            }
            const ssize_t got = read(fds[i].fd, buffer, sizeof buffer);
            if (got > 0) {
                (fds[i].fd == out ? outText : errText).append(buffer, static_cast<size_t>(got));
                ++i;
            } else if (got < 0 && errno == EINTR) {
                ++i;
            } else {
                // The next entry slides into slot i, so i stays.
                fds.erase(fds.begin() + static_cast<long>(i));
            }
        }
    }
}

ProcessResult RunWithPipes(const std::vector<std::string> &args, const std::string &input, const char *outPath) {
    int in[2], out[2], err[2];
    if (pipe(in) != 0 || pipe(out) != 0 || pipe(err) != 0) std::abort();
    const pid_t pid = fork();
    if (pid == 0) {
        dup2(in[0], 0);
        if (outPath != nullptr) {
            const int fd = open(outPath, O_WRONLY);
            dup2(fd, 1);
        } else {
            dup2(out[1], 1);
        }
        dup2(err[1], 2);
        // A copy of in[1] left open in the child would keep its standard input from ever ending.
        for (int fd : {in[0], in[1], out[0], out[1], err[0], err[1]}) close(fd);
        Exec(args);
    }
    close(in[0]);
    // While the parent held the write ends, Drain would never see the pipes end.
    close(out[1]);
    close(err[1]);
    signal(SIGPIPE, SIG_IGN);
    if (!input.empty() && write(in[1], input.data(), input.size()) < 0) std::abort();
    close(in[1]);
    ProcessResult result;
    Drain(out[0], err[0], result.out, result.err);
    close(out[0]);
    close(err[0]);
    int raw = 0;
    waitpid(pid, &raw, 0);
    result.status = StatusOf(raw);
    return result;
}

}  // namespace

ProcessResult RunVelmo(const std::vector<std::string> &args, const std::string &input) {
    return RunWithPipes(args, input, nullptr);
}

ProcessResult RunVelmoInto(const std::vector<std::string> &args, const std::string &path) {
    return RunWithPipes(args, "", path.c_str());
}

ProcessResult RunVelmoOnTerminal(const std::vector<std::string> &args, const std::string &input) {
    int master = -1;
    winsize size = {};
    size.ws_row = 24;
    size.ws_col = 100;
    const pid_t pid = forkpty(&master, nullptr, nullptr, &size);
    if (pid == 0) Exec(args);
    if (!input.empty() && write(master, input.data(), input.size()) < 0) std::abort();
    ProcessResult result;
    Drain(master, -1, result.out, result.err);
    close(master);
    int raw = 0;
    waitpid(pid, &raw, 0);
    result.status = StatusOf(raw);
    return result;
}

RunningVelmo::RunningVelmo(const std::vector<std::string> &args, bool terminal) {
    if (terminal) {
        int master = -1;
        winsize size = {};
        size.ws_row = 24;
        size.ws_col = 100;
        m_pid = forkpty(&master, nullptr, nullptr, &size);
        if (m_pid == 0) Exec(args);
        // Two descriptors for one terminal let Finish close m_in and still read m_out.
        m_in = dup(master);
        m_out = master;
        return;
    }
    int in[2], out[2], err[2];
    if (pipe(in) != 0 || pipe(out) != 0 || pipe(err) != 0) std::abort();
    m_pid = fork();
    if (m_pid == 0) {
        dup2(in[0], 0);
        dup2(out[1], 1);
        dup2(err[1], 2);
        for (int fd : {in[0], in[1], out[0], out[1], err[0], err[1]}) close(fd);
        Exec(args);
    }
    close(in[0]);
    close(out[1]);
    close(err[1]);
    m_in = in[1];
    m_out = out[0];
    m_err = err[0];
}

RunningVelmo::~RunningVelmo() {
    if (m_in >= 0) close(m_in);
    if (m_out >= 0) close(m_out);
    if (m_err >= 0) close(m_err);
    // Finish sets m_pid to -1, and kill with -1 would signal every process it may reach.
    if (m_pid > 0) {
        kill(m_pid, SIGKILL);
        waitpid(m_pid, nullptr, 0);
    }
}

void RunningVelmo::Write(const std::string &text) {
    if (write(m_in, text.data(), text.size()) < 0) std::abort();
}

bool RunningVelmo::ReadUntil(const std::string &text) {
    // Output piles up in m_output and the search covers all of it, so a text split between two
    // reads is found and one read earlier matches at once.
    while (m_output.find(text) == std::string::npos) {
        pollfd fd = {m_out, POLLIN, 0};
        if (poll(&fd, 1, 10000) <= 0) return false;
        char buffer[4096];
        const ssize_t got = read(m_out, buffer, sizeof buffer);
        if (got <= 0) return false;
        m_output.append(buffer, static_cast<size_t>(got));
    }
    return true;
}

void RunningVelmo::Signal(int signal) { kill(m_pid, signal); }

void RunningVelmo::CloseOutput() {
    close(m_out);
    m_out = -1;
}

ProcessResult RunningVelmo::Finish() {
    if (m_in >= 0) close(m_in);
    m_in = -1;
    ProcessResult result;
    // Starts with what ReadUntil has already taken from the pipe.
    result.out = m_output;
    Drain(m_out, m_err, result.out, result.err);
    for (int *fd : {&m_out, &m_err}) {
        if (*fd >= 0) close(*fd);
        *fd = -1;
    }
    int raw = 0;
    waitpid(m_pid, &raw, 0);
    m_pid = -1;
    result.status = StatusOf(raw);
    return result;
}

}  // namespace velmo::console::testing
