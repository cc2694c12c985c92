// What a client checks before it talks to a simulator, so that it never
// takes a program of another user's for its own simulator. On POSIX the
// socket's folder belongs to this user and nobody else may write to it (so
// nobody else can put a socket there), the socket is this user's, and the
// process that accepts the connection runs as this user. On Windows the
// endpoint file and its folder belong to this user; the key in the file
// then proves the server.
#pragma once

#include <cstdint>
#include <string>

namespace velmo::sim {

// False with `why` when something is at `endpoint` that this user must not
// trust: one line naming the path and the owner. True when it may be
// trusted, or when nothing is there.
bool TrustedEndpoint(const std::string &endpoint, std::string &why);
// POSIX: whether the process at the other end of the connected socket runs
// as this user; false with `why`. (On Windows the key proves the server.)
bool TrustedPeer(intptr_t socket, const std::string &endpoint, std::string &why);

}  // namespace velmo::sim
