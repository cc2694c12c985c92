#include "sim/socket_path.h"

#include <windows.h>

#include <cstdlib>
#include <string>

namespace velmo::sim {

// The Windows environment tells an empty variable from a missing one; the C
// runtime's copy does not.
std::optional<std::string> SocketPathFromEnvironment() {
    SetLastError(ERROR_SUCCESS);
    const DWORD size = GetEnvironmentVariableA("VELMO_SIM", nullptr, 0);  // with its NUL
    if (size == 0 && GetLastError() == ERROR_ENVVAR_NOT_FOUND) return DefaultSocketPath();
    std::string path(size, '\0');
    const DWORD n = size == 0 ? 0 : GetEnvironmentVariableA("VELMO_SIM", path.data(), size);
    if (n == 0 || n >= size) return std::nullopt;
    path.resize(n);
    return path;
}

bool InRuntimeFolder() { return false; }

std::string DefaultSocketPath() {
    if (const char *local = std::getenv("LOCALAPPDATA"); local != nullptr && *local != '\0')
        return std::string(local) + "\\Velmo\\sim.endpoint";
    char temporary[MAX_PATH + 1] = "";
    const DWORD n = GetTempPathA(sizeof temporary, temporary);
    return std::string(temporary, n <= MAX_PATH ? n : 0) + "velmo-sim.endpoint";
}

}  // namespace velmo::sim
