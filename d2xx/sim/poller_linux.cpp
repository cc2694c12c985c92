#include "sim/poller.h"

#include <algorithm>
#include <cerrno>
#include <ctime>
#include <sys/epoll.h>
#include <sys/timerfd.h>
#include <unistd.h>

namespace velmo::sim {

struct Poller::State {
    struct Watch {
        uint32_t events = 0;  // as registered in the set; 0: not in it
        uint64_t wait = 0;    // the last wait that asked about it
        size_t entry = 0;     // its entry in that wait
    };
    int set = ::epoll_create1(EPOLL_CLOEXEC);
    // A wait's time-out is this timer in the set rather than epoll's own,
    // which arms and cancels a timer at every wait (a costly part of a
    // round trip): it is set again only when a wait must end earlier than
    // it will ring, or after it rang. Ringing early only ends a wait early.
    int timer = ::timerfd_create(CLOCK_MONOTONIC, TFD_CLOEXEC | TFD_NONBLOCK);
    int64_t rings = 0;           // CLOCK_MONOTONIC nanoseconds; 0: not set
    std::vector<Watch> watches;  // by socket number
    std::vector<int> watched;    // the sockets in the set
    std::vector<epoll_event> ready;
    uint64_t wait = 0;

    void Remove(int fd) {
        ::epoll_ctl(set, EPOLL_CTL_DEL, fd, nullptr);  // fails once the socket is closed: no matter
        watches[size_t(fd)].events = 0;
    }

    // The timer rings no later than `timeout` from now.
    bool RingWithin(std::chrono::microseconds timeout) {
        timespec now{};
        ::clock_gettime(CLOCK_MONOTONIC, &now);
        const int64_t at = int64_t(now.tv_sec) * 1000000000 + now.tv_nsec + int64_t(timeout.count()) * 1000;
        if (rings != 0 && rings <= at) return true;
        const itimerspec setting{{0, 0}, {time_t(at / 1000000000), long(at % 1000000000)}};
        if (::timerfd_settime(timer, TFD_TIMER_ABSTIME, &setting, nullptr) != 0) return false;
        rings = at;
        return true;
    }
};

Poller::Poller() : m_state(std::make_unique<State>()) {
    State &s = *m_state;
    epoll_event timer{};
    timer.events = EPOLLIN;
    timer.data.fd = s.timer;
    if (s.set >= 0 && (s.timer < 0 || ::epoll_ctl(s.set, EPOLL_CTL_ADD, s.timer, &timer) != 0)) {
        ::close(s.set);
        s.set = -1;
    }
}

Poller::~Poller() {
    if (m_state->set >= 0) ::close(m_state->set);
    if (m_state->timer >= 0) ::close(m_state->timer);
}

void Poller::Forget(SocketId socket) {
    State &s = *m_state;
    const int fd = int(socket);
    if (fd < 0 || size_t(fd) >= s.watches.size() || s.watches[size_t(fd)].events == 0) return;
    s.Remove(fd);
    std::erase(s.watched, fd);
}

bool Poller::Poll(std::vector<PollEntry> &entries, std::chrono::microseconds timeout) {
    State &s = *m_state;
    if (s.set < 0) return false;
    ++s.wait;
    for (size_t i = 0; i < entries.size(); ++i) {
        PollEntry &e = entries[i];
        e.readable = e.writable = false;
        const int fd = int(e.socket);
        if (size_t(fd) >= s.watches.size()) s.watches.resize(size_t(fd) + 1);
        State::Watch &w = s.watches[size_t(fd)];
        const uint32_t events = e.wantWrite ? EPOLLOUT : EPOLLIN;
        if (w.events != events) {
            epoll_event change{};
            change.events = events;
            change.data.fd = fd;
            if (::epoll_ctl(s.set, w.events == 0 ? EPOLL_CTL_ADD : EPOLL_CTL_MOD, fd, &change) != 0) return false;
            if (w.events == 0) s.watched.push_back(fd);
            w.events = events;
        }
        w.wait = s.wait;
        w.entry = i;
    }
    std::erase_if(s.watched, [&](int fd) {
        if (s.watches[size_t(fd)].wait == s.wait) return false;
        s.Remove(fd);
        return true;
    });
    s.ready.resize(s.watched.size() + 1);
    const timespec none{0, 0};
    const bool waits = timeout.count() > 0;
    if (waits && !s.RingWithin(timeout)) return false;
    const int n = ::epoll_pwait2(s.set, s.ready.data(), int(s.ready.size()), waits ? nullptr : &none, nullptr);
    if (n < 0) return errno == EINTR;
    for (int k = 0; k < n; ++k) {
        const epoll_event &r = s.ready[size_t(k)];
        if (r.data.fd == s.timer) {
            uint64_t rang = 0;
            [[maybe_unused]] const ssize_t read = ::read(s.timer, &rang, sizeof rang);
            s.rings = 0;
            continue;
        }
        PollEntry &e = entries[s.watches[size_t(r.data.fd)].entry];
        e.readable = (r.events & (EPOLLIN | EPOLLHUP | EPOLLERR)) != 0;
        e.writable = (r.events & EPOLLOUT) != 0;
    }
    return true;
}

}  // namespace velmo::sim
