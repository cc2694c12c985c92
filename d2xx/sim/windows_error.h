// A Windows error code as the system words it, for messages that name a
// path or a call (the simulator's listener and its state and log files).
#pragma once

#include <windows.h>

#include <string>

namespace velmo::sim {

std::string WindowsError(DWORD code);

}  // namespace velmo::sim
