// The notifications on POSIX: one record per transfer on a pipe.
#include "send_counter.h"

#include "velmodll.h"

#include <fcntl.h>
#include <unistd.h>

namespace velmo::console {

struct SendCounter::Target {
    int pipe[2] = {-1, -1};
};

SendCounter::SendCounter() : m_target(std::make_unique<Target>()) {
    // O_NONBLOCK lets the loop in Sends stop at an empty pipe instead of waiting for a record.
    if (pipe2(m_target->pipe, O_CLOEXEC | O_NONBLOCK) == 0) {
        VELMO_SethWnd(VELMO_NOTIFY_FD(m_target->pipe[1]));
    } else {
        m_target->pipe[0] = m_target->pipe[1] = -1;
    }
}

SendCounter::~SendCounter() {
    // Comes before the closing, so that the library is not left with a descriptor that is closed
    // or reused.
    VELMO_SethWnd(nullptr);
    for (const int fd : m_target->pipe) {
        if (fd >= 0) close(fd);
    }
}

long SendCounter::Sends() {
    if (m_target->pipe[0] < 0) return -1;
    long sends = 0;
    VELMO_NOTIFY_RECORD record;
    // Reading removes the records, so a further call counts just those that came after this one.
    while (read(m_target->pipe[0], &record, sizeof record) == static_cast<ssize_t>(sizeof record)) {
        if (record.direction == VELMO_NOTIFY_SENT) ++sends;
    }
    return sends;
}

}  // namespace velmo::console
