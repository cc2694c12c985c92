// Notifications to a window: what only a window can do to the library.
#define WIN32_LEAN_AND_MEAN
#include <windows.h>

#include "notify_fixture.h"

namespace velmo::test {
namespace {

TEST_F(NotifyTest, WindowThatIsGoneCostsTheTransferNothing) {
    // The library never tests the window: a destroyed one is posted to in
    // vain and the transfer still succeeds.
    ASSERT_TRUE(DestroyWindow(static_cast<HWND>(m_target.m_window)));
    m_target.m_window = nullptr;
    EXPECT_EQ(VELMO_Reset(m_handle), RC_OK);
}

}  // namespace
}  // namespace velmo::test
