// The server's wait for its sockets. The set of sockets it watches is kept
// from wait to wait (on Linux an epoll set), so that a turn tells the
// kernel only what changed since the last one, not every socket again.
#pragma once

#include "sim/listener.h"

#include <chrono>
#include <memory>
#include <vector>

namespace velmo::sim {

struct PollEntry {
    SocketId socket = kNoSocket;
    bool wantWrite = false;  // else readability
    bool readable = false;   // bytes, an end or an error: Receive tells
    bool writable = false;
};

class Poller {
public:
    Poller();
    ~Poller();
    Poller(const Poller &) = delete;
    Poller &operator=(const Poller &) = delete;

    // Waits up to `timeout` for any entry (to the microsecond where the
    // platform can, else to the millisecond after it); false when polling
    // failed (an interruption by a signal is not a failure). A socket left
    // out of `entries` is no longer watched.
    bool Poll(std::vector<PollEntry> &entries, std::chrono::microseconds timeout);
    // Called before a watched socket is closed: its number may come back
    // for another socket, which the kept set would otherwise take for it.
    void Forget(SocketId socket);

private:
    struct State;
    std::unique_ptr<State> m_state;
};

}  // namespace velmo::sim
