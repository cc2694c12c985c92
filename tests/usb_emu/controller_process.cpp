/*
 * Starts a child program with its stdin and stdout on two pipes and talks to it in strict turns: a
 * request goes out, then its whole answer is read before the next one. FromHost sends the host's
 * bytes and appends the reply; Writes fetches the child's log and error counters. Integers and
 * structures cross as raw memory, so both programs must agree on their layout.
 */
#include "controller_process.h"

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdint>
#include <cstring>
#include <string>

extern char **environ;

namespace velmo::usbemu {
namespace {

// The child runs without umockdev: it must not see the emulated bus, whose
// handler thread waits for the child's answers.
std::vector<char *> ChildEnvironment() {
    std::vector<char *> env;
    for (char **e = environ; *e != nullptr; ++e)
        if (std::strncmp(*e, "LD_PRELOAD=", 11) != 0 && std::strncmp(*e, "UMOCKDEV_", 9) != 0) env.push_back(*e);
    env.push_back(nullptr);
    return env;
}

}  // namespace

ControllerProcess::ControllerProcess(const char *program) {
    int toChild[2], fromChild[2];
    if (pipe(toChild) != 0) return;
    if (pipe(fromChild) != 0) {
        close(toChild[0]);
        close(toChild[1]);
        return;
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, toChild[0], 0);
    posix_spawn_file_actions_adddup2(&actions, fromChild[1], 1);
    // The child must not keep a copy of this write end, or its input would not end when the
    // destructor closes m_toChild, and waitpid would wait forever.
    posix_spawn_file_actions_addclose(&actions, toChild[1]);
    posix_spawn_file_actions_addclose(&actions, fromChild[0]);
    std::vector<char *> env = ChildEnvironment();
    char *argv[] = {const_cast<char *>(program), nullptr};
    // posix_spawn returns an error number and may leave m_pid undefined on failure; Running and
    // the destructor both read -1 as no child.
    if (posix_spawn(&m_pid, program, &actions, nullptr, argv, env.data()) != 0) m_pid = -1;
    posix_spawn_file_actions_destroy(&actions);
    close(toChild[0]);
    close(fromChild[1]);
    m_toChild = toChild[1];
    m_fromChild = fromChild[0];
}

ControllerProcess::~ControllerProcess() {
    close(m_toChild);  // the child ends at the end of its input
    close(m_fromChild);
    if (m_pid > 0) waitpid(m_pid, nullptr, 0);
}

bool ControllerProcess::Put(const void *from, size_t bytes) {
    const auto *p = static_cast<const uint8_t *>(from);
    while (bytes > 0) {
        const ssize_t n = write(m_toChild, p, bytes);
        if (n <= 0) return false;
        p += n;
        bytes -= static_cast<size_t>(n);
    }
    return true;
}

bool ControllerProcess::Get(void *to, size_t bytes) {
    auto *p = static_cast<uint8_t *>(to);
    while (bytes > 0) {
        const ssize_t n = read(m_fromChild, p, bytes);
        if (n <= 0) return false;
        p += n;
        bytes -= static_cast<size_t>(n);
    }
    return true;
}

void ControllerProcess::FromHost(const uint8_t *bytes, size_t count, std::vector<uint8_t> &toHost) {
    const auto n = static_cast<uint32_t>(count);
    uint32_t answer = 0;
    if (count == 0 || !Put("W", 1) || !Put(&n, sizeof n) || !Put(bytes, count) || !Get(&answer, sizeof answer)) return;
    const size_t at = toHost.size();
    toHost.resize(at + answer);
    // If the answer breaks off, toHost goes back to the length it had, so the caller sees no
    // half-filled reply.
    if (!Get(toHost.data() + at, answer)) toHost.resize(at);
}

std::vector<vc::Transfer> ControllerProcess::Writes(vc::ProtocolErrors &errors) {
    std::vector<vc::Transfer> writes;
    if (!Put("L", 1)) return writes;
    // 0xFFFFFFFF closes the list, which leaves 0 free to stand for an empty write.
    for (uint32_t n = 0; Get(&n, sizeof n) && n != 0xFFFFFFFF;) {
        vc::Transfer t;
        t.call = vc::Call::Write;
        t.out.resize(n);
        if (!Get(t.out.data(), n)) break;
        t.done = n;
        writes.push_back(std::move(t));
    }
    Get(&errors, sizeof errors);
    return writes;
}

}  // namespace velmo::usbemu
