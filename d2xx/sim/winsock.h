// Windows: starts Winsock once in this process (client and server alike).
#pragma once

namespace velmo::sim {

bool WinsockStarted();

}  // namespace velmo::sim
