// The server's end of this platform's local transport: the listening
// endpoint and the few socket calls the poll loop makes (sim/poller.h
// waits for them). A Unix domain
// socket that admits only this user's processes, or on Windows a loopback
// TCP port whose clients must first prove they read the endpoint file.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace velmo::sim {

using SocketId = intptr_t;  // a file descriptor, or a Winsock SOCKET
constexpr SocketId kNoSocket = -1;

class Listener {
public:
    Listener() = default;
    ~Listener() { Close(); }
    Listener(const Listener &) = delete;
    Listener &operator=(const Listener &) = delete;

    // Listens at `endpoint`; false with `error` set when it cannot, or when
    // a simulator already answers there. With `makeFolder` the endpoint's
    // folder is made when missing (on POSIX mode 0700, and it must be this
    // user's alone).
    bool Listen(const std::string &endpoint, bool makeFolder, std::string &error);
    SocketId Socket() const { return m_socket; }
    // A waiting connection, non-blocking, or kNoSocket when none waits.
    // On POSIX one of another user's is closed at once.
    SocketId Accept();
    // How many bytes a new connection sends before its first message (0:
    // none), then whether they are right, and what to answer.
    size_t AdmissionBytes() const;
    bool Admit(std::span<const uint8_t> presented, std::vector<uint8_t> &answer) const;
    // Stops listening and removes the socket or the endpoint file.
    void Close();

private:
    SocketId m_socket = kNoSocket;
    std::string m_path;
    std::vector<uint8_t> m_key;  // Windows: the endpoint file's key
};

enum class Io { Done, Again, Ended };  // some bytes; none yet; closed or broken
Io Receive(SocketId socket, uint8_t *buffer, size_t size, size_t &received);
Io Send(SocketId socket, const uint8_t *bytes, size_t size, size_t &sent);
void CloseSocket(SocketId socket);

}  // namespace velmo::sim
