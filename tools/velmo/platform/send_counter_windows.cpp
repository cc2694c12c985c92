// The notifications on Windows: a message per transfer, posted to a
// message-only window of the thread that made the counter.
#include "send_counter.h"

#include "velmodll.h"

#define WIN32_LEAN_AND_MEAN
#include <windows.h>

namespace velmo::console {

struct SendCounter::Target {
    HWND window = nullptr;
};

SendCounter::SendCounter() : m_target(std::make_unique<Target>()) {
    m_target->window =
        CreateWindowExW(0, L"STATIC", L"", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, GetModuleHandleW(nullptr), nullptr);
    if (m_target->window != nullptr) VELMO_SethWnd(m_target->window);
}

SendCounter::~SendCounter() {
    VELMO_SethWnd(nullptr);
    if (m_target->window != nullptr) DestroyWindow(m_target->window);
}

long SendCounter::Sends() {
    if (m_target->window == nullptr) return -1;
    long sends = 0;
    MSG message;
    while (PeekMessageW(&message, m_target->window, VELMO_NOTIFY_MESSAGE, VELMO_NOTIFY_MESSAGE, PM_REMOVE) != 0) {
        if (message.lParam == VELMO_NOTIFY_SENT) ++sends;
    }
    return sends;
}

}  // namespace velmo::console
