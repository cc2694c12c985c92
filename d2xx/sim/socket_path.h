// Where the simulator's endpoint is: its socket, or on Windows the file
// with its port and key (sim/endpoint.h).
#pragma once

#include <optional>
#include <string>

namespace velmo::sim {

// The path in VELMO_SIM when it is set, nullopt when it is set but empty
// (no simulator is looked for), else the default path.
std::optional<std::string> SocketPathFromEnvironment();
// $XDG_RUNTIME_DIR/velmo-sim.sock, or velmo-sim-UID/sim.sock in the
// temporary folder ($TMPDIR or /tmp) when there is no runtime folder. On
// Windows %LOCALAPPDATA%\Velmo\sim.endpoint, in the user's own profile.
std::string DefaultSocketPath();
// Whether DefaultSocketPath() is in $XDG_RUNTIME_DIR (a folder of the
// user's alone) rather than in a folder the simulator makes. Never on
// Windows: the Velmo folder in the profile is made when missing.
bool InRuntimeFolder();

}  // namespace velmo::sim
