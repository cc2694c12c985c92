// Ctrl-C (SIGINT): noted in a flag that long verbs test between steps, so
// the step in flight ends cleanly and the verb can print its summary.
#pragma once

namespace velmo::console {

// Installs the handler without SA_RESTART, so a blocking read of standard
// input returns and the reader sees the flag.
void CatchInterrupts();
bool Interrupted();
void ClearInterrupt();
// Sleeps up to `ms` milliseconds; returns early (false) on Ctrl-C.
bool SleepMs(int ms);

// Exit status of a verb ended by Ctrl-C (128 + SIGINT, as shells report it).
constexpr int kExitInterrupted = 130;

}  // namespace velmo::console
