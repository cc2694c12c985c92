// A bare connection to a simulator over loopback TCP, to the port its
// endpoint file names.
#include "raw_client.h"

#include "sim/endpoint.h"

#include <winsock2.h>  // before windows.h, which it brings

#include <gtest/gtest.h>

namespace velmo::simtest {

// Finds the port in the endpoint file, connects to it on the loopback address and moves raw bytes
// with blocking calls. A receive timeout set on the socket bounds each wait. Connecting sends no
// proof, so a test can speak first without one or call Prove to send it.
const size_t kGreetingBytes = sim::kProofBytes;

namespace {

sim::Endpoint ReadEndpoint(const std::string &path) {
    sim::Endpoint endpoint;
    EXPECT_TRUE(sim::ReadEndpointFile(path, endpoint)) << path;
    return endpoint;
}

// The field's initial -1 converts to INVALID_SOCKET, so the destructor's one comparison covers
// both an unset socket and one given up by Vanish.
SOCKET Socket(intptr_t s) { return SOCKET(s); }

}  // namespace

RawClient::RawClient(const std::string &endpoint, int limitMs) : m_endpoint(endpoint), m_limitMs(limitMs) {
    const SOCKET s = socket(AF_INET, SOCK_STREAM, IPPROTO_TCP);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(ReadEndpoint(endpoint).port);
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    EXPECT_EQ(connect(s, reinterpret_cast<const sockaddr *>(&address), sizeof address), 0);
    const DWORD ms = DWORD(limitMs);
    // Winsock takes this timeout as a DWORD of milliseconds. It applies to each recv, not to a
    // whole Take or UntilClosed.
    setsockopt(s, SOL_SOCKET, SO_RCVTIMEO, reinterpret_cast<const char *>(&ms), sizeof ms);
    m_socket = intptr_t(s);
}

RawClient::~RawClient() {
    if (Socket(m_socket) != INVALID_SOCKET) closesocket(Socket(m_socket));
}

void RawClient::Prove() const {
    // The file is read again, so the proof comes from what it holds now, not from what it held at
    // the connect.
    const sim::Endpoint endpoint = ReadEndpoint(m_endpoint);
    Send({endpoint.ClientProof().begin(), endpoint.ClientProof().end()});
}

void RawClient::Send(const std::vector<uint8_t> &bytes) const {
    EXPECT_EQ(send(Socket(m_socket), reinterpret_cast<const char *>(bytes.data()), int(bytes.size()), 0),
              int(bytes.size()));
}

std::vector<uint8_t> RawClient::Take(size_t size) const {
    std::vector<uint8_t> bytes(size);
    size_t got = 0;
    // Starting n at 1 lets the first recv happen. A timeout or error gives -1, which adds nothing
    // to `got` and ends the loop with the bytes so far.
    for (int n = 1; got < size && n > 0; got += size_t(n > 0 ? n : 0))
        n = recv(Socket(m_socket), reinterpret_cast<char *>(bytes.data() + got), int(size - got), 0);
    bytes.resize(got);
    return bytes;
}

std::vector<uint8_t> RawClient::UntilClosed(bool &closed) const {
    std::vector<uint8_t> bytes;
    char chunk[4096];
    int n = 0;
    while ((n = recv(Socket(m_socket), chunk, sizeof chunk, 0)) > 0) bytes.insert(bytes.end(), chunk, chunk + n);
    // The error code is looked at only after a failed recv. A reset counts as closed, while a
    // timeout leaves `closed` false.
    closed = n == 0 || WSAGetLastError() == WSAECONNRESET;
    return bytes;
}

void RawClient::EndSending() const { shutdown(Socket(m_socket), SD_SEND); }

// Reset, not closed, as Windows ends the connections of a killed process.
void RawClient::Vanish() {
    // Lingering switched on with a time of zero makes closesocket drop unsent data and reset the
    // connection.
    const linger abort{1, 0};
    setsockopt(Socket(m_socket), SOL_SOCKET, SO_LINGER, reinterpret_cast<const char *>(&abort), sizeof abort);
    closesocket(Socket(m_socket));
    m_socket = intptr_t(INVALID_SOCKET);
}

}  // namespace velmo::simtest
