// Transfer notifications on Windows: message 1034 posted to the window set
// with VELMO_SethWnd, wParam the byte count, lParam 256 (sent) or 512
// (received), after every completed transfer and after nothing else. The
// target is a message-only window of the test's own thread, whose queue the
// test reads.
#define WIN32_LEAN_AND_MEAN
#include <windows.h>

#include "link_fixture.h"

namespace velmo::test {
namespace {

class NotifyWindowTest : public LinkTest {
protected:
    void SetUp() override {
        LinkTest::SetUp();
        WNDCLASSA windowClass{};
        windowClass.lpfnWndProc = DefWindowProcA;
        windowClass.hInstance = GetModuleHandleA(nullptr);
        windowClass.lpszClassName = "VelmoNotifyTarget";
        RegisterClassA(&windowClass);  // fails harmlessly when already registered
        m_window = CreateWindowExA(0, windowClass.lpszClassName, "", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr,
                                   windowClass.hInstance, nullptr);
        ASSERT_NE(m_window, nullptr);
        EXPECT_EQ(VELMO_SethWnd(m_window), 1);
    }
    void TearDown() override {
        LinkTest::TearDown();
        if (m_window) DestroyWindow(m_window);
    }

    struct Note {
        WPARAM count;
        LPARAM direction;
        bool operator==(const Note &) const = default;
    };
    friend std::ostream &operator<<(std::ostream &out, const Note &n) {
        return out << "{" << n.count << ", " << n.direction << "}";
    }
    // Every message waiting for the window; anything but 1034 is a fault.
    std::vector<Note> Notes() {
        std::vector<Note> notes;
        MSG message;
        while (PeekMessageA(&message, m_window, 0, 0, PM_REMOVE)) {
            EXPECT_EQ(message.message, 1034u);
            notes.push_back({message.wParam, message.lParam});
        }
        return notes;
    }

    HWND m_window = nullptr;
};

TEST_F(NotifyWindowTest, EachCompletedTransferIsPostedWithCountAndDirection) {
    uint16_t value = 1000;
    ASSERT_EQ(VELMO_SetParam(m_handle, 2, 5, &value, ACCESS_16, 0), RC_OK);
    // CD status read, the 15-byte frame, WS status read.
    EXPECT_EQ(Notes(), (std::vector<Note>{{3, 256}, {2, 512}, {15, 256}, {3, 256}, {2, 512}}));

    int32_t wide = 0;
    ASSERT_EQ(VELMO_GetParam(m_handle, 0, 30, &wide, ACCESS_32, 0), RC_OK);
    const std::vector<Note> notes = Notes();
    ASSERT_GE(notes.size(), 4u);
    EXPECT_EQ(std::vector<Note>(notes.end() - 4, notes.end()),
              (std::vector<Note>{{3, 256}, {4, 512}, {3, 256}, {2, 512}}));
}

TEST_F(NotifyWindowTest, FailedTransfersAndNullHandlesPostNothing) {
    vc::InjectShortWrite(m_id, 4, 1);
    EXPECT_EQ(VELMO_StartIFIFO(m_handle), RC_TRANSFER_FAILED);
    EXPECT_EQ(VELMO_StartIFIFO(nullptr), RC_DEVICE_ERROR);
    vc::InjectShortRead(m_id, 1, 1);
    int32_t rc = 0;
    VELMO_GetWordData(m_handle, 0, &rc);
    ASSERT_EQ(rc, RC_TRANSFER_FAILED);
    // Only the read command of the last call went out whole.
    EXPECT_EQ(Notes(), (std::vector<Note>{{3, 256}}));
}

TEST_F(NotifyWindowTest, RefusedWriteCompleteInCountIsPosted) {
    vc::InjectStatus(m_id, vc::Call::Write, FT_FAILED_TO_WRITE_DEVICE, 1, true);
    EXPECT_EQ(VELMO_Reset(m_handle), RC_WRITE_FAILED);
    EXPECT_EQ(Notes(), (std::vector<Note>{{4, 256}}));
}

TEST_F(NotifyWindowTest, NullWindowSwitchesNotificationsOff) {
    EXPECT_EQ(VELMO_SethWnd(nullptr), 1);
    EXPECT_EQ(VELMO_Reset(m_handle), RC_OK);
    EXPECT_TRUE(Notes().empty());
}

TEST_F(NotifyWindowTest, WindowThatIsGoneCostsTheTransferNothing) {
    // The library never tests the window: a destroyed one is posted to in
    // vain and the transfer still succeeds.
    ASSERT_TRUE(DestroyWindow(m_window));
    m_window = nullptr;
    EXPECT_EQ(VELMO_Reset(m_handle), RC_OK);
}

}  // namespace
}  // namespace velmo::test
