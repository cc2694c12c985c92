// The notification target on POSIX: a pipe the test reads without blocking.
#include "notify_target.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include "velmodll.h"

namespace velmo::test {

// Makes a pipe whose write end is the notification target and whose read end Notes empties without
// waiting; after a failed pipe call both ends stay -1, which Handle reports as null and the
// destructor skips.
NotifyTarget::NotifyTarget() {
    if (pipe(m_fds) != 0) {
        ADD_FAILURE() << "no pipe";
        m_fds[0] = m_fds[1] = -1;
        return;
    }
    fcntl(m_fds[0], F_SETFL, fcntl(m_fds[0], F_GETFL) | O_NONBLOCK);
}

NotifyTarget::~NotifyTarget() {
    for (int fd : m_fds)
        if (fd >= 0) close(fd);
}

void *NotifyTarget::Handle() const { return m_fds[1] >= 0 ? VELMO_NOTIFY_FD(m_fds[1]) : nullptr; }

std::vector<Note> NotifyTarget::Notes() {
    std::vector<Note> notes;
    VELMO_NOTIFY_RECORD record;
    // An empty pipe ends the loop, because the non-blocking read returns -1 instead of waiting.
    while (read(m_fds[0], &record, sizeof record) == static_cast<ssize_t>(sizeof record)) {
        EXPECT_EQ(record.message, 1034u);
        notes.push_back({record.count, record.direction});
    }
    return notes;
}

}  // namespace velmo::test
