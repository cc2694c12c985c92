// Ctrl-C on Windows: the console's Ctrl-C and Ctrl-Break events, which the
// system hands to a thread of its own.
#include "interrupt.h"

#define WIN32_LEAN_AND_MEAN
#include <windows.h>

namespace velmo::console {
namespace {

BOOL WINAPI OnConsoleEvent(DWORD event) {
    if (event != CTRL_C_EVENT && event != CTRL_BREAK_EVENT) return FALSE;  // closing, log-off: the default
    NoteInterrupt();
    return TRUE;
}

}  // namespace

void CatchInterrupts() { SetConsoleCtrlHandler(OnConsoleEvent, TRUE); }

}  // namespace velmo::console
