// A bare connection to a simulator over its Unix domain socket.
#include "raw_client.h"

#include <gtest/gtest.h>

#include <cstring>
#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

namespace velmo::simtest {

// Connects a Unix stream socket and moves raw bytes over it, with a poll before each recv so that
// a silent server ends the wait instead of hanging the test. No proof is exchanged here, so this
// count is zero and Prove does nothing. The methods share one descriptor, which is -1 once Vanish
// has closed it.
const size_t kGreetingBytes = 0;

RawClient::RawClient(const std::string &endpoint, int limitMs) : m_endpoint(endpoint), m_limitMs(limitMs) {
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    // The address starts zeroed, so copying one byte less than the array holds keeps the path
    // terminated.
    std::strncpy(address.sun_path, endpoint.c_str(), sizeof address.sun_path - 1);
    const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
    EXPECT_EQ(::connect(fd, reinterpret_cast<const sockaddr *>(&address), sizeof address), 0) << endpoint;
    m_socket = fd;
}

RawClient::~RawClient() {
    if (m_socket >= 0) ::close(int(m_socket));
}

void RawClient::Prove() const {}

void RawClient::Send(const std::vector<uint8_t> &bytes) const {
    // Without MSG_NOSIGNAL a send to a closed connection would raise SIGPIPE and end the whole
    // test program.
    EXPECT_EQ(::send(int(m_socket), bytes.data(), bytes.size(), MSG_NOSIGNAL), ssize_t(bytes.size()));
}

std::vector<uint8_t> RawClient::Take(size_t size) const {
    std::vector<uint8_t> bytes(size);
    size_t got = 0;
    pollfd p{int(m_socket), POLLIN, 0};
    // The limit starts afresh for each wait, so a slow but steady sender can take longer in total.
    while (got < size && ::poll(&p, 1, m_limitMs) == 1) {
        const ssize_t n = ::recv(int(m_socket), bytes.data() + got, size - got, 0);
        if (n <= 0) break;
        got += size_t(n);
    }
    bytes.resize(got);
    return bytes;
}

std::vector<uint8_t> RawClient::UntilClosed(bool &closed) const {
    std::vector<uint8_t> bytes;
    closed = false;
    pollfd p{int(m_socket), POLLIN, 0};
    uint8_t chunk[4096];
    while (::poll(&p, 1, m_limitMs) == 1) {
        const ssize_t n = ::recv(int(m_socket), chunk, sizeof chunk, 0);
        // An error such as a reset counts as closed too; only a poll that fails or times out
        // leaves `closed` false.
        if (n <= 0) {
            closed = true;
            break;
        }
        bytes.insert(bytes.end(), chunk, chunk + n);
    }
    return bytes;
}

void RawClient::EndSending() const { ::shutdown(int(m_socket), SHUT_WR); }

void RawClient::Vanish() {
    ::close(int(m_socket));
    // Keeps the destructor from closing the number again, when another file may have it.
    m_socket = -1;
}

}  // namespace velmo::simtest
