// The client's end of one connection to the simulator, over this platform's
// local transport: a Unix domain socket, or on Windows a loopback TCP
// connection admitted with the key of the simulator's endpoint file.
#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <string>

namespace velmo::sim {

using Deadline = std::chrono::steady_clock::time_point;

class Stream {
public:
    Stream() = default;
    ~Stream() { Close(); }
    Stream(const Stream &) = delete;
    Stream &operator=(const Stream &) = delete;

    // False when no simulator answers at `endpoint` (a socket path; on
    // Windows the endpoint file) by the deadline, or when what is there may
    // not be trusted (sim/trust.h): Refusal() then says why.
    bool Open(const std::string &endpoint, Deadline deadline);
    // Why the last Open did not talk to what it found (or, on Windows, that
    // the simulator there is full); empty when it found nothing or connected.
    const std::string &Refusal() const { return m_refusal; }
    bool SendAll(const uint8_t *bytes, size_t size, Deadline deadline);
    // Waits for some bytes and takes up to `size` of them: their number, or
    // 0 when the connection ended or broke or the deadline passed.
    size_t Receive(uint8_t *buffer, size_t size, Deadline deadline);
    bool IsOpen() const { return m_socket != kNone; }
    void Close();

private:
    static constexpr intptr_t kNone = -1;
    intptr_t m_socket = kNone;  // a file descriptor, or a Winsock SOCKET
    std::string m_refusal;
};

// Milliseconds left until the deadline, at least 0.
int MsLeft(Deadline deadline);

}  // namespace velmo::sim
