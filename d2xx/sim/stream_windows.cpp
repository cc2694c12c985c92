/*
 * Connects to the simulator over loopback TCP and moves bytes on a non-blocking socket under a
 * deadline. Open takes the port from the endpoint file, connects, sends the client's proof and
 * keeps the connection only when the server's proof matches. SendAll and Receive try the transfer
 * first and wait in WaitFor only when it would block.
 */
#include "sim/endpoint.h"
#include "sim/protocol.h"
#include "sim/stream.h"
#include "sim/trust.h"
#include "sim/winsock.h"

#include <winsock2.h>
#include <ws2tcpip.h>

#include <algorithm>

namespace velmo::sim {
namespace {

// A loopback connect succeeds at once when something listens; when nothing
// does, Windows retries for seconds before it gives up.
constexpr auto kConnectLimit = std::chrono::milliseconds(500);

// True also when the socket has failed or hung up, as WSAPoll counts those too; the caller's next
// send or recv then gets the error.
bool WaitFor(SOCKET s, short events, Deadline deadline) {
    WSAPOLLFD p{};
    p.fd = s;
    p.events = events;
    return WSAPoll(&p, 1, MsLeft(deadline)) > 0;
}

// select() rather than WSAPoll: older Windows' WSAPoll never reports a
// refused connect.
bool ConnectLoopback(SOCKET s, uint16_t port, Deadline deadline) {
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(port);
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (connect(s, reinterpret_cast<const sockaddr *>(&address), sizeof address) == 0) return true;
    if (WSAGetLastError() != WSAEWOULDBLOCK) return false;
    // A non-blocking connect reports success through the writable set and failure through the
    // except set, so watching both ends the wait early on a refusal.
    fd_set writable, failed;
    FD_ZERO(&writable);
    FD_ZERO(&failed);
    FD_SET(s, &writable);
    FD_SET(s, &failed);
    const int ms = MsLeft(deadline);
    // Splits the wait into seconds and microseconds: 500 ms gives {0, 500000}.
    timeval limit{ms / 1000, (ms % 1000) * 1000};
    return select(0, nullptr, &writable, &failed, &limit) == 1 && FD_ISSET(s, &writable);
}

}  // namespace

bool WinsockStarted() {
    // The static runs WSAStartup once, even with several threads calling; a failure is kept as
    // well and not tried again.
    static const bool started = [] {
        WSADATA data;
        return WSAStartup(MAKEWORD(2, 2), &data) == 0;
    }();
    return started;
}

int MsLeft(Deadline deadline) {
    const auto left =
        std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now()).count();
    return left < 0 ? 0 : int(left);
}

void Stream::Close() {
    if (m_socket != kNone) closesocket(SOCKET(m_socket));
    m_socket = kNone;
}

bool Stream::Open(const std::string &endpoint, Deadline deadline) {
    Close();
    m_refusal.clear();
    Endpoint target;
    if (!TrustedEndpoint(endpoint, m_refusal) || !WinsockStarted() || !ReadEndpointFile(endpoint, target)) return false;
    const SOCKET s = WSASocketW(AF_INET, SOCK_STREAM, IPPROTO_TCP, nullptr, 0, WSA_FLAG_NO_HANDLE_INHERIT);
    if (s == INVALID_SOCKET) return false;
    // Set before the handshake, because SendAll and Receive work on m_socket and Close frees the
    // socket through it.
    m_socket = intptr_t(s);
    u_long nonBlocking = 1;
    const BOOL noDelay = TRUE;  // each request goes out whole, at once
    uint8_t proof[kProofBytes];
    size_t got = 0;
    bool ok = ioctlsocket(s, FIONBIO, &nonBlocking) == 0 &&
              setsockopt(s, IPPROTO_TCP, TCP_NODELAY, reinterpret_cast<const char *>(&noDelay), sizeof noDelay) == 0 &&
              ConnectLoopback(s, target.port, std::min(deadline, std::chrono::steady_clock::now() + kConnectLimit)) &&
              SendAll(target.ClientProof().data(), kProofBytes, deadline);
    // The proof may arrive in pieces. n starts at 1 only to enter the loop; a Receive of 0 ends it
    // with got short.
    for (size_t n = 1; ok && got < kProofBytes && n > 0; got += n)
        n = Receive(proof + got, kProofBytes - got, deadline);
    if (!ok || got != kProofBytes || !SameProof(proof, target.ServerProof())) {
        // A simulator that is full answers before the proof, and closes.
        Reply full;
        size_t used = 0;
        // Reads the bytes received so far as a reply: a List reply without controllers takes 4 + 1
        // + 4 + 4 + 1 = 14 bytes.
        if (DecodeReply(std::span(proof, got), full, used) == Decoded::Complete && full.status == kFullStatus)
            m_refusal = "the simulator at " + endpoint + " is full";
        Close();
        return false;
    }
    return true;
}

bool Stream::SendAll(const uint8_t *bytes, size_t size, Deadline deadline) {
    const SOCKET s = SOCKET(m_socket);
    size_t sent = 0;
    while (sent < size) {
        // send takes an int length, so each call is capped at 1 GiB and the loop sends the rest.
        const int n =
            send(s, reinterpret_cast<const char *>(bytes + sent), int(std::min<size_t>(size - sent, 1 << 30)), 0);
        if (n > 0) {
            sent += size_t(n);
        } else if (n == SOCKET_ERROR && WSAGetLastError() == WSAEWOULDBLOCK) {
            if (!WaitFor(s, POLLOUT, deadline)) return false;
        } else {
            return false;
        }
    }
    return true;
}

size_t Stream::Receive(uint8_t *buffer, size_t size, Deadline deadline) {
    const SOCKET s = SOCKET(m_socket);
    for (;;) {
        const int n = recv(s, reinterpret_cast<char *>(buffer), int(std::min<size_t>(size, 1 << 30)), 0);
        if (n > 0) return size_t(n);
        if (n == SOCKET_ERROR && WSAGetLastError() == WSAEWOULDBLOCK && WaitFor(s, POLLIN, deadline)) continue;
        return 0;  // the simulator closed the connection, it broke, or it is late
    }
}

}  // namespace velmo::sim
