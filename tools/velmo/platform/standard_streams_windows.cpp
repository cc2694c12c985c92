/*
 * Puts standard input into byte mode and judges the three handles by whether they have a console
 * mode; an output must besides already process escape sequences or agree to start.
 */
#include "standard_streams.h"

#define WIN32_LEAN_AND_MEAN
#include <windows.h>
#include <fcntl.h>
#include <io.h>

namespace velmo::console {
namespace {

// _isatty also says yes for the NUL device: ask the console instead.
bool IsConsole(DWORD which, DWORD &mode) { return GetConsoleMode(GetStdHandle(which), &mode) != 0; }

bool DrawsInPlace(DWORD which) {
    DWORD mode = 0;
    if (!IsConsole(which, mode)) return false;
    return (mode & ENABLE_VIRTUAL_TERMINAL_PROCESSING) != 0 ||
           SetConsoleMode(GetStdHandle(which), mode | ENABLE_VIRTUAL_TERMINAL_PROCESSING) != 0;
}

}  // namespace

StandardStreams PrepareStandardStreams() {
    _setmode(0, _O_BINARY);  // standard input
    DWORD mode = 0;
    return {IsConsole(STD_INPUT_HANDLE, mode), DrawsInPlace(STD_OUTPUT_HANDLE), DrawsInPlace(STD_ERROR_HANDLE)};
}

int OutputColumns() {
    CONSOLE_SCREEN_BUFFER_INFO info{};
    if (GetConsoleScreenBufferInfo(GetStdHandle(STD_OUTPUT_HANDLE), &info) == 0) return 0;
    // Both edges are inclusive, so a window from 0 to 119 gives 120; the scroll buffer itself may
    // be wider.
    return info.srWindow.Right - info.srWindow.Left + 1;
}

}  // namespace velmo::console
