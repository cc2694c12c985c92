// Notifications to a pipe: what only a pipe can do to the library.
#include <cerrno>
#include <fcntl.h>
#include <unistd.h>

#include "notify_fixture.h"

namespace velmo::test {
namespace {

TEST_F(NotifyTest, FullPipeDropsRecordsWithoutBlocking) {
    // Fill the pipe; the library made the write end non-blocking (checked
    // first, so that a regression fails here rather than hangs below).
    const int writeEnd = m_target.m_fds[1];
    ASSERT_NE(fcntl(writeEnd, F_GETFL) & O_NONBLOCK, 0);
    const char filler[512] = {};
    while (write(writeEnd, filler, sizeof filler) > 0) {}
    while (write(writeEnd, filler, 1) > 0) {}
    ASSERT_EQ(errno, EAGAIN);
    uint16_t value = 7;
    EXPECT_EQ(VELMO_SetParam(m_handle, 0, 5, &value, ACCESS_16, 0), RC_OK);
    EXPECT_EQ(vc::GetParam(m_id, 0, 5), 7);
}

TEST_F(NotifyTest, ClosedReaderRaisesNoSignal) {
    close(m_target.m_fds[0]);
    m_target.m_fds[0] = -1;
    EXPECT_EQ(VELMO_Reset(m_handle), RC_OK);
}

}  // namespace
}  // namespace velmo::test
