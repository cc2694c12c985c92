/*
 * Starts the console binary in a child process, on pipes or on a pseudo-terminal, and collects
 * what it prints and how it ends. Start forks and hands back the parent's descriptors in a
 * ChildProcess; Finish closes the input, drains the output and reaps the child. The one-shot
 * functions do both in a single call through RunOnce, while RunningVelmo keeps the child between
 * the two so that a test can write, wait for text or send signals. A descriptor or pid of -1 means
 * there is nothing left to close or reap.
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

[[noreturn]] void Exec(const std::vector<std::string> &args) {
    std::vector<std::string> words = {VELMO_BINARY};
    words.insert(words.end(), args.begin(), args.end());
    // argv points into the strings of `words`, so that vector must not change once the pointers
    // are taken. execv needs the null pointer at the end.
    std::vector<char *> argv;
    for (std::string &word : words) argv.push_back(word.data());
    argv.push_back(nullptr);
    execv(argv[0], argv.data());
    // Reached only when execv fails. _exit leaves out the exit handlers and stdio buffers copied
    // from the test process, which exit would run and flush a second time.
    _exit(127);
}

// A normal exit gives its own status, death by a signal 128 plus its number: SIGKILL (9) becomes
// 137.
int StatusOf(int raw) { return WIFEXITED(raw) ? WEXITSTATUS(raw) : 128 + WTERMSIG(raw); }

// Reads both descriptors to their end (a pty's end is EIO).
void Drain(int out, int err, std::string &outText, std::string &errText) {
    // Both descriptors are polled together: reading one to its end first could leave the child
    // blocked on the other, full pipe.
    std::vector<pollfd> fds;
    if (out >= 0) fds.push_back({out, POLLIN, 0});
    if (err >= 0) fds.push_back({err, POLLIN, 0});
    while (!fds.empty()) {
        // Ten seconds without output, or a failing poll, ends the reading with what has arrived so
        // far.
        if (poll(fds.data(), fds.size(), 10000) <= 0) break;
        for (size_t i = 0; i < fds.size();) {
            char buffer[4096];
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
                // The next entry moves into place i, so i is not advanced here.
                fds.erase(fds.begin() + static_cast<long>(i));
            }
        }
    }
}

// The console on a pseudo-terminal (`in` and `out` are its master side), or
// on pipes, with standard output into `outPath` instead when one is given.
ChildProcess Start(const std::vector<std::string> &args, bool terminal, const char *outPath) {
    ChildProcess child;
    if (terminal) {
        int master = -1;
        winsize size = {};
        size.ws_row = 24;
        size.ws_col = 100;
        child.pid = forkpty(&master, nullptr, nullptr, &size);
        if (child.pid == 0) Exec(args);
        // A second descriptor for the master lets `in` and `out` be closed separately, just as
        // with pipes.
        child.in = dup(master);
        child.out = master;
        return child;
    }
    int in[2], out[2], err[2];
    if (pipe(in) != 0 || pipe(out) != 0 || pipe(err) != 0) std::abort();
    child.pid = fork();
    if (child.pid == 0) {
        dup2(in[0], 0);
        if (outPath != nullptr) {
            const int fd = open(outPath, O_WRONLY);
            dup2(fd, 1);
        } else {
            dup2(out[1], 1);
        }
        dup2(err[1], 2);
        // The child must drop its copy of in[1] above all: while it held a writing end of its own
        // input, it would not see the end of that input.
        for (int fd : {in[0], in[1], out[0], out[1], err[0], err[1]}) close(fd);
        Exec(args);
    }
    // For the same reason the parent gives up the child's ends; with out[1] or err[1] still open
    // here, Drain would find no end of file.
    close(in[0]);
    close(out[1]);
    close(err[1]);
    child.in = in[1];
    child.out = out[0];
    child.err = err[0];
    return child;
}

// Closes standard input, reads the rest of the output after `seen` and
// waits for the end.
ProcessResult Finish(ChildProcess &child, const std::string &seen) {
    if (child.in >= 0) close(child.in);
    child.in = -1;
    ProcessResult result;
    result.out = seen;
    // The output is drained before waitpid, since a child stuck on a full pipe would not exit.
    Drain(child.out, child.err, result.out, result.err);
    for (int *fd : {&child.out, &child.err}) {
        if (*fd >= 0) close(*fd);
        *fd = -1;
    }
    int raw = 0;
    waitpid(child.pid, &raw, 0);
    // Marks the child as reaped, so that the destructor of RunningVelmo does not signal a pid that
    // may belong to another process by now.
    child.pid = -1;
    result.status = StatusOf(raw);
    return result;
}

ProcessResult RunOnce(const std::vector<std::string> &args, const std::string &input, bool terminal,
                      const char *outPath) {
    ChildProcess child = Start(args, terminal, outPath);
    // From here on, writing to a pipe without a reader returns an error instead of ending the test
    // process. The setting holds for the whole process, not just this call.
    signal(SIGPIPE, SIG_IGN);
    if (!input.empty() && write(child.in, input.data(), input.size()) < 0) std::abort();
    return Finish(child, "");
}

}  // namespace

ProcessResult RunVelmo(const std::vector<std::string> &args, const std::string &input) {
    return RunOnce(args, input, false, nullptr);
}

ProcessResult RunVelmoInto(const std::vector<std::string> &args, const std::string &path) {
    return RunOnce(args, "", false, path.c_str());
}

ProcessResult RunVelmoOnTerminal(const std::vector<std::string> &args, const std::string &input) {
    return RunOnce(args, input, true, nullptr);
}

RunningVelmo::RunningVelmo(const std::vector<std::string> &args, bool terminal)
    : m_child(Start(args, terminal, nullptr)) {}

RunningVelmo::~RunningVelmo() {
    for (int fd : {m_child.in, m_child.out, m_child.err})
        if (fd >= 0) close(fd);
    // After Finish the pid is -1 and there is nothing to do. The check matters, because kill with
    // -1 addresses every process the user may signal.
    if (m_child.pid > 0) {
        kill(m_child.pid, SIGKILL);
        waitpid(m_child.pid, nullptr, 0);
    }
}

void RunningVelmo::Write(const std::string &text) {
    if (write(m_child.in, text.data(), text.size()) < 0) std::abort();
}

bool RunningVelmo::ReadUntil(const std::string &text) {
    // The search covers everything read since the start, so text that has already arrived is found
    // without reading. The ten seconds apply to each wait, not to the whole call.
    while (m_output.find(text) == std::string::npos) {
        pollfd fd = {m_child.out, POLLIN, 0};
        if (poll(&fd, 1, 10000) <= 0) return false;
        char buffer[4096];
        const ssize_t got = read(m_child.out, buffer, sizeof buffer);
        if (got <= 0) return false;
        m_output.append(buffer, static_cast<size_t>(got));
    }
    return true;
}

void RunningVelmo::Signal(int signal) { kill(m_child.pid, signal); }

void RunningVelmo::CloseOutput() {
    close(m_child.out);
    m_child.out = -1;
}

// The qualified name is needed because the member hides the free function. m_output goes along so
// that the result also holds what ReadUntil has taken.
ProcessResult RunningVelmo::Finish() { return testing::Finish(m_child, m_output); }

}  // namespace velmo::console::testing
