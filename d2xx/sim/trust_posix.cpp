/*
 * Compares owners with this process's effective user id in two steps: TrustedEndpoint looks at the
 * path before a connection exists, TrustedPeer at the process behind a connected socket. The first
 * check that refuses puts its reason in `why`, which a true result leaves untouched.
 */
#include "sim/trust.h"

#include <cstdio>
#include <pwd.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

namespace velmo::sim {
namespace {

// "user NAME (UID)", or "user UID" when the name is unknown.
std::string UserName(uid_t uid) {
    passwd entry{};
    passwd *found = nullptr;
    char buffer[1024];
    // A user id without an entry also returns 0 but leaves `found` null, so both are tested. The
    // name may point into `buffer` and is copied before that goes.
    if (::getpwuid_r(uid, &entry, buffer, sizeof buffer, &found) == 0 && found != nullptr)
        return "user " + std::string(found->pw_name) + " (" + std::to_string(uid) + ")";
    return "user " + std::to_string(uid);
}

std::string NotUsed(const std::string &endpoint) { return "the simulator at " + endpoint + " is not used: "; }

std::string Mode(mode_t mode) {
    char text[8];
    std::snprintf(text, sizeof text, "%04o", unsigned(mode & 07777));
    return text;
}

}  // namespace

bool TrustedEndpoint(const std::string &endpoint, std::string &why) {
    struct stat socket {};
    if (::lstat(endpoint.c_str(), &socket) != 0 || !S_ISSOCK(socket.st_mode)) return true;  // nothing to talk to
    const size_t slash = endpoint.rfind('/');
    // "/run/x/sock" gives "/run/x", "/sock" gives "/" instead of an empty path, and a bare "sock"
    // gives the current folder.
    const std::string folder = slash == std::string::npos ? "." : slash == 0 ? "/" : endpoint.substr(0, slash);
    struct stat info {};
    if (::stat(folder.c_str(), &info) != 0) return true;
    const uid_t me = ::geteuid();
    if (info.st_uid != me) {
        why = NotUsed(endpoint) + "its folder " + folder + " belongs to " + UserName(info.st_uid);
        return false;
    }
    // Mode 0755 passes and 0775 does not; the sticky bit makes no difference, so 1777 is refused
    // too.
    if ((info.st_mode & (S_IWGRP | S_IWOTH)) != 0) {
        why = NotUsed(endpoint) + "its folder " + folder + " (" + UserName(info.st_uid) +
              ") may be written by others (mode " + Mode(info.st_mode) + ")";
        return false;
    }
    if (socket.st_uid != me) {
        why = NotUsed(endpoint) + "the socket belongs to " + UserName(socket.st_uid);
        return false;
    }
    return true;
}

bool TrustedPeer(intptr_t socket, const std::string &endpoint, std::string &why) {
#if defined(SO_PEERCRED)
    ucred peer{};
    socklen_t size = sizeof peer;
    const bool known = ::getsockopt(int(socket), SOL_SOCKET, SO_PEERCRED, &peer, &size) == 0;
    const uid_t uid = peer.uid;
#else
    uid_t uid = 0;
    gid_t gid = 0;
    const bool known = ::getpeereid(int(socket), &uid, &gid) == 0;
#endif
    // A failed call leaves `uid` at 0, which would match root, so `known` has to be tested first.
    if (known && uid == ::geteuid()) return true;
    why = NotUsed(endpoint) + (known ? "it runs as " + UserName(uid) : "its user cannot be told");
    return false;
}

}  // namespace velmo::sim
