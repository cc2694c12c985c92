/*
 * Turns a Windows error code into text that fits inside a longer message.
 */
#include "sim/windows_error.h"

namespace velmo::sim {

std::string WindowsError(DWORD code) {
    char text[256] = "";
    const DWORD n = FormatMessageA(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr, code, 0, text,
                                   sizeof text, nullptr);
    std::string message(text, n);
    // System messages usually end in a full stop and a line break.
    while (!message.empty() && (message.back() == '\n' || message.back() == '\r' || message.back() == '.'))
        message.pop_back();
    // A failed lookup gives no characters, hence the number.
    return message.empty() ? "Windows error " + std::to_string(code) : message;
}

}  // namespace velmo::sim
