/*
 * Works out the simulator's socket path from VELMO_SIM, else from the runtime folder, else from
 * the temporary folder.
 */
#include "sim/socket_path.h"

#include <cstdlib>
#include <unistd.h>

namespace velmo::sim {

std::optional<std::string> SocketPathFromEnvironment() {
    if (const char *path = std::getenv("VELMO_SIM")) {
        if (*path == '\0') return std::nullopt;
        return std::string(path);
    }
    return DefaultSocketPath();
}

bool InRuntimeFolder() {
    const char *runtime = std::getenv("XDG_RUNTIME_DIR");
    return runtime != nullptr && *runtime == '/';
}

std::string DefaultSocketPath() {
    if (InRuntimeFolder()) return std::string(std::getenv("XDG_RUNTIME_DIR")) + "/velmo-sim.sock";
    const char *tmp = std::getenv("TMPDIR");
    // A relative or empty TMPDIR is passed over for /tmp. User 1000 then gets
    // /tmp/velmo-sim-1000/sim.sock.
    const std::string folder = (tmp != nullptr && *tmp == '/') ? tmp : "/tmp";
    return folder + "/velmo-sim-" + std::to_string(getuid()) + "/sim.sock";
}

}  // namespace velmo::sim
