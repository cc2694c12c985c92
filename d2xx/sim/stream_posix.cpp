#include "sim/stream.h"

#include "sim/trust.h"

#include <cerrno>
#include <cstring>
#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

namespace velmo::sim {
namespace {

bool WaitFor(int fd, short events, Deadline deadline) {
    pollfd p{fd, events, 0};
    for (;;) {
        const int n = poll(&p, 1, MsLeft(deadline));
        if (n > 0) return true;
        if (n == 0 || errno != EINTR) return false;
    }
}

}  // namespace

int MsLeft(Deadline deadline) {
    const auto left =
        std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now()).count();
    return left < 0 ? 0 : int(left);
}

void Stream::Close() {
    if (m_socket != kNone) ::close(int(m_socket));
    m_socket = kNone;
}

bool Stream::Open(const std::string &endpoint, Deadline) {
    Close();
    m_refusal.clear();
    if (!TrustedEndpoint(endpoint, m_refusal)) return false;
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    if (endpoint.empty() || endpoint.size() >= sizeof address.sun_path) return false;
    std::memcpy(address.sun_path, endpoint.data(), endpoint.size());
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    if (fd < 0) return false;
    m_socket = fd;
    // A Unix socket connects at once or not at all; EAGAIN means the
    // simulator's backlog is full, which counts as not there.
    if (::connect(fd, reinterpret_cast<const sockaddr *>(&address), sizeof address) != 0 ||
        !TrustedPeer(fd, endpoint, m_refusal)) {
        Close();
        return false;
    }
    return true;
}

bool Stream::SendAll(const uint8_t *bytes, size_t size, Deadline deadline) {
    const int fd = int(m_socket);
    size_t sent = 0;
    while (sent < size) {
        const ssize_t n = ::send(fd, bytes + sent, size - sent, MSG_NOSIGNAL);
        if (n > 0) {
            sent += size_t(n);
        } else if (n < 0 && errno == EINTR) {
        } else if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
            if (!WaitFor(fd, POLLOUT, deadline)) return false;
        } else {
            return false;
        }
    }
    return true;
}

size_t Stream::Receive(uint8_t *buffer, size_t size, Deadline deadline) {
    const int fd = int(m_socket);
    for (;;) {
        const ssize_t n = ::recv(fd, buffer, size, 0);
        if (n > 0) return size_t(n);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK) && WaitFor(fd, POLLIN, deadline)) continue;
        return 0;  // the simulator closed the connection, it broke, or it is late
    }
}

}  // namespace velmo::sim
