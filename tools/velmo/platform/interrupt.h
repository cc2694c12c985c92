// Ctrl-C: noted in a flag that long verbs test between steps, so the step
// in flight ends cleanly and the verb can print its summary.
#pragma once

namespace velmo::console {

// Installs the handler: on POSIX for SIGINT, without SA_RESTART, so that a
// blocking read of standard input returns and the reader sees the flag; on
// Windows for the console's Ctrl-C and Ctrl-Break events.
void CatchInterrupts();
// What the handler does (safe in a signal handler and from the thread on
// which Windows runs console handlers).
void NoteInterrupt();
bool Interrupted();
void ClearInterrupt();
// Sleeps up to `ms` milliseconds; returns early (false) on Ctrl-C.
bool SleepMs(int ms);

// Exit status of a verb ended by Ctrl-C (128 + SIGINT, as shells report it).
constexpr int kExitInterrupted = 130;

}  // namespace velmo::console
