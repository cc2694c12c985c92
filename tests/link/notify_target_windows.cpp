// The notification target on Windows: a message-only window of the test's
// thread, whose queue the test reads.
#include "notify_target.h"

#define WIN32_LEAN_AND_MEAN
#include <gtest/gtest.h>
#include <windows.h>

namespace velmo::test {

NotifyTarget::NotifyTarget() {
    WNDCLASSA windowClass{};
    windowClass.lpfnWndProc = DefWindowProcA;
    windowClass.hInstance = GetModuleHandleA(nullptr);
    windowClass.lpszClassName = "VelmoNotifyTarget";
    RegisterClassA(&windowClass);  // fails harmlessly when already registered
    m_window = CreateWindowExA(0, windowClass.lpszClassName, "", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr,
                               windowClass.hInstance, nullptr);
    EXPECT_NE(m_window, nullptr);
}

NotifyTarget::~NotifyTarget() {
    if (m_window) DestroyWindow(static_cast<HWND>(m_window));
}

void *NotifyTarget::Handle() const { return m_window; }

std::vector<Note> NotifyTarget::Notes() {
    std::vector<Note> notes;
    MSG message;
    while (PeekMessageA(&message, static_cast<HWND>(m_window), 0, 0, PM_REMOVE)) {
        EXPECT_EQ(message.message, 1034u);
        notes.push_back({message.wParam, static_cast<uint64_t>(message.lParam)});
    }
    return notes;
}

}  // namespace velmo::test
