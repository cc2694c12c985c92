#include "sim/stream.h"

#include "sim/trust.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/time.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

namespace velmo::sim {
namespace {

// The longest a blocking call waits before the deadline is looked at again.
constexpr int kWaitMs = 50;

}  // namespace

int MsLeft(Deadline deadline) {
    const auto left =
        std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now()).count();
    // A negative time-out would make poll wait without limit.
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
    const timeval wait{0, kWaitMs * 1000};
    if (::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK) != 0 ||
        ::setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &wait, sizeof wait) != 0 ||
        ::setsockopt(fd, SOL_SOCKET, SO_SNDTIMEO, &wait, sizeof wait) != 0) {
        Close();
        return false;
    }
    return true;
}

// After connecting the socket blocks, each call for at most kWaitMs: an
// exchange is then one send and one receive, with no poll before either.
// A call that times out is made again until the deadline.
bool Stream::SendAll(const uint8_t *bytes, size_t size, Deadline deadline) {
    const int fd = int(m_socket);
    size_t sent = 0;
    while (sent < size) {
        const ssize_t n = ::send(fd, bytes + sent, size - sent, MSG_NOSIGNAL);
        if (n > 0) {
            sent += size_t(n);
        } else if (n < 0 && (errno == EINTR || errno == EAGAIN || errno == EWOULDBLOCK)) {
            if (MsLeft(deadline) == 0) return false;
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
        if (n < 0 && (errno == EINTR || errno == EAGAIN || errno == EWOULDBLOCK) && MsLeft(deadline) > 0) continue;
        return 0;  // the simulator closed the connection, it broke, or it is late
    }
}

}  // namespace velmo::sim
