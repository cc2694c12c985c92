/*
 * Waits until some sockets are ready, handing WSAPoll a fresh array at each call and copying the
 * results back into the caller's entries.
 */
#include "sim/poller.h"

#include <winsock2.h>

#include <algorithm>

namespace velmo::sim {

// WSAPoll keeps no set: the entries are handed over at every wait.
struct Poller::State {
    std::vector<WSAPOLLFD> fds;
};

Poller::Poller() : m_state(std::make_unique<State>()) {}
Poller::~Poller() = default;

void Poller::Forget(SocketId) {}

bool Poller::Poll(std::vector<PollEntry> &entries, std::chrono::microseconds timeout) {
    // Rounds up, so 200 µs waits 1 ms rather than returning at once; a negative timeout becomes 0,
    // because WSAPoll takes a negative one as no limit.
    const int timeoutMs = int(std::max<int64_t>(std::chrono::ceil<std::chrono::milliseconds>(timeout).count(), 0));
    std::vector<WSAPOLLFD> &fds = m_state->fds;
    fds.assign(entries.size(), WSAPOLLFD{});
    for (size_t i = 0; i < entries.size(); ++i) {
        fds[i].fd = SOCKET(entries[i].socket);
        fds[i].events = entries[i].wantWrite ? POLLOUT : POLLIN;
    }
    if (WSAPoll(fds.data(), ULONG(fds.size()), timeoutMs) == SOCKET_ERROR) return false;
    for (size_t i = 0; i < entries.size(); ++i) {
        // WSAPoll reports POLLHUP and POLLERR unasked, so even an entry with wantWrite can come
        // back readable.
        entries[i].readable = (fds[i].revents & (POLLIN | POLLHUP | POLLERR)) != 0;
        entries[i].writable = (fds[i].revents & POLLOUT) != 0;
    }
    return true;
}

}  // namespace velmo::sim
