#include "sim/connection.h"

#include <cerrno>
#include <chrono>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

namespace velmo::sim {
namespace {

using Clock = std::chrono::steady_clock;

// Milliseconds left until the deadline, at least 0.
int MsLeft(Clock::time_point deadline) {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
    return left < 0 ? 0 : int(left);
}

bool WaitFor(int fd, short events, Clock::time_point deadline) {
    pollfd p{fd, events, 0};
    for (;;) {
        const int n = poll(&p, 1, MsLeft(deadline));
        if (n > 0) return true;
        if (n == 0 || errno != EINTR) return false;
    }
}

}  // namespace

Connection::~Connection() { Close(); }

void Connection::Close() {
    if (m_fd >= 0) ::close(m_fd);
    m_fd = -1;
    m_in.clear();
}

bool Connection::Connect(const std::string &path) {
    Close();
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    if (path.empty() || path.size() >= sizeof address.sun_path) return false;
    std::memcpy(address.sun_path, path.data(), path.size());
    m_fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    if (m_fd < 0) return false;
    // A Unix socket connects at once or not at all; EAGAIN means the
    // simulator's backlog is full, which counts as not there.
    if (::connect(m_fd, reinterpret_cast<const sockaddr *>(&address), sizeof address) != 0) {
        Close();
        return false;
    }
    return true;
}

bool Connection::SendAll(const std::vector<uint8_t> &bytes) {
    const auto deadline = Clock::now() + std::chrono::milliseconds(kReplyTimeoutMs);
    size_t sent = 0;
    while (sent < bytes.size()) {
        const ssize_t n = ::send(m_fd, bytes.data() + sent, bytes.size() - sent, MSG_NOSIGNAL);
        if (n > 0) {
            sent += size_t(n);
        } else if (n < 0 && errno == EINTR) {
        } else if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
            if (!WaitFor(m_fd, POLLOUT, deadline)) return false;
        } else {
            return false;
        }
    }
    return true;
}

bool Connection::ReceiveReply(Kind kind, Reply &reply) {
    const auto deadline = Clock::now() + std::chrono::milliseconds(kReplyTimeoutMs);
    uint8_t chunk[16384];
    for (;;) {
        size_t used = 0;
        switch (DecodeReply(m_in, reply, used)) {
        case Decoded::Complete:
            m_in.erase(m_in.begin(), m_in.begin() + std::ptrdiff_t(used));
            return reply.kind == kind;
        case Decoded::Bad: return false;
        case Decoded::Incomplete: break;
        }
        const ssize_t n = ::recv(m_fd, chunk, sizeof chunk, 0);
        if (n > 0) {
            m_in.insert(m_in.end(), chunk, chunk + n);
        } else if (n < 0 && errno == EINTR) {
        } else if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
            if (!WaitFor(m_fd, POLLIN, deadline)) return false;
        } else {
            return false;  // the simulator closed the connection or it broke
        }
    }
}

bool Connection::Exchange(const Request &request, Reply &reply) {
    if (m_fd < 0) return false;
    m_out.clear();
    EncodeRequest(request, m_out);
    if (SendAll(m_out) && ReceiveReply(request.kind, reply)) return true;
    Close();
    return false;
}

}  // namespace velmo::sim
