// A bare connection to a simulator, for the tests that speak its messages
// by hand: a Unix domain socket, or on Windows a loopback TCP connection to
// the port of the endpoint file, which proves itself with the file's key
// only when asked to. Each system's part is in raw_client_posix.cpp and
// raw_client_windows.cpp.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace velmo::simtest {

// What a simulator sends an admitted client before any reply: nothing, or
// on Windows its half of the proof.
extern const size_t kGreetingBytes;

class RawClient {
public:
    // Connects to the simulator at `endpoint`; no wait for its bytes lasts
    // longer than `limitMs`.
    explicit RawClient(const std::string &endpoint, int limitMs = 3000);
    ~RawClient();
    RawClient(const RawClient &) = delete;
    RawClient &operator=(const RawClient &) = delete;

    // Sends the client's half of the endpoint's key (on Windows; nothing on
    // POSIX, where the socket's owner is the proof).
    void Prove() const;
    void Send(const std::vector<uint8_t> &bytes) const;
    // Exactly `size` bytes, or fewer when the connection ends first.
    std::vector<uint8_t> Take(size_t size) const;
    // Everything until the server closes the connection; `closed` false
    // when it was still open at the limit.
    std::vector<uint8_t> UntilClosed(bool &closed) const;
    // Sends nothing more; the server sees the end of the requests.
    void EndSending() const;
    // Gone as a killed process goes.
    void Vanish();

private:
    std::string m_endpoint;
    intptr_t m_socket = -1;  // a file descriptor, or a Winsock SOCKET
    int m_limitMs;
};

}  // namespace velmo::simtest
