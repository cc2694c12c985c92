/*
 * Serves the simulator's endpoint as a Unix domain socket, with file permissions and the kernel's
 * record of the peer's user deciding who gets in. Listen() checks the path, the folder and
 * whatever already lies at the path before it binds, and stores the descriptor and path only once
 * listening has succeeded. Accept() then hands out non-blocking descriptors, which the caller
 * passes to Receive(), Send() and finally CloseSocket(). Close() uses the stored pair to remove
 * what Listen() made.
 */
#include "sim/listener.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

namespace velmo::sim {
namespace {

bool MakeAddress(const std::string &path, sockaddr_un &address) {
    address = {};
    address.sun_family = AF_UNIX;
    // The path must leave room for its terminating zero, which the cleared structure supplies:
    // with Linux's 108-byte sun_path, 107 characters fit and 108 are refused.
    if (path.empty() || path.size() >= sizeof address.sun_path) return false;
    std::memcpy(address.sun_path, path.data(), path.size());
    return true;
}

// Another simulator answers at the path.
bool SomeoneListens(const sockaddr_un &address) {
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0) return false;
    const bool answered = ::connect(fd, reinterpret_cast<const sockaddr *>(&address), sizeof address) == 0;
    ::close(fd);
    return answered;
}

// A socket in the shared temporary folder goes into a folder of this user's
// that nobody else can write to, so that no one can put a socket of theirs
// in its place.
bool PrivateFolder(const std::string &path, std::string &error) {
    const std::string folder = path.substr(0, path.rfind('/'));
    if (::mkdir(folder.c_str(), 0700) != 0 && errno != EEXIST) {
        error = folder + ": " + std::strerror(errno);
        return false;
    }
    struct stat info {};
    // Checked for a folder just made and for one already there. lstat does not follow a symbolic
    // link, so a link to a folder is refused too. Any group or other bit fails: 0755 & 077 leaves
    // 055.
    if (::lstat(folder.c_str(), &info) != 0 || !S_ISDIR(info.st_mode) || info.st_uid != ::geteuid() ||
        (info.st_mode & 077) != 0) {
        error = folder + ": not a folder of this user's alone";
        return false;
    }
    return true;
}

// Only processes of the user who runs the simulator may use it.
bool PeerIsUs(int fd) {
#if defined(SO_PEERCRED)
    ucred peer{};
    socklen_t size = sizeof peer;
    return ::getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &peer, &size) == 0 && peer.uid == ::geteuid();
#else
    uid_t uid = 0;
    gid_t gid = 0;
    return ::getpeereid(fd, &uid, &gid) == 0 && uid == ::geteuid();
#endif
}

}  // namespace

bool Listener::Listen(const std::string &path, bool makeFolder, std::string &error) {
    sockaddr_un address;
    if (!MakeAddress(path, address)) {
        error = path + ": not a usable socket path";
        return false;
    }
    if (makeFolder && !PrivateFolder(path, error)) return false;
    struct stat info {};
    if (::lstat(path.c_str(), &info) == 0) {
        if (!S_ISSOCK(info.st_mode)) {
            error = path + ": exists and is not a socket";
            return false;
        }
        if (SomeoneListens(address)) {
            error = path + ": a simulator already runs there";
            return false;
        }
        ::unlink(path.c_str());  // left by a simulator that was killed
    }
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    // The socket gets mode 0600: connecting takes write permission.
    const mode_t mask = ::umask(0177);
    const bool bound = fd >= 0 && ::bind(fd, reinterpret_cast<const sockaddr *>(&address), sizeof address) == 0;
    ::umask(mask);
    // A failed socket() leaves bound false, so bind and listen are skipped and errno still tells
    // of the first call that failed.
    if (!bound || ::listen(fd, 16) != 0) {
        error = path + ": " + std::strerror(errno);
        if (fd >= 0) ::close(fd);
        return false;
    }
    m_socket = fd;
    m_path = path;
    return true;
}

SocketId Listener::Accept() {
    for (;;) {
        // A refused peer is closed and the next waiting connection tried, so kNoSocket comes back
        // only when accept4 itself fails, be it for an empty queue or another error.
        const int fd = ::accept4(int(m_socket), nullptr, nullptr, SOCK_CLOEXEC | SOCK_NONBLOCK);
        if (fd < 0) return kNoSocket;
        if (PeerIsUs(fd)) return fd;
        ::close(fd);
    }
}

// The credentials were checked at Accept().
size_t Listener::AdmissionBytes() const { return 0; }
bool Listener::Admit(std::span<const uint8_t>, std::vector<uint8_t> &) const { return true; }

void Listener::Close() {
    // A listener that never got as far as listening, or is already closed, removes nothing.
    if (m_socket != kNoSocket) {
        ::close(int(m_socket));
        ::unlink(m_path.c_str());
    }
    m_socket = kNoSocket;
}

Io Receive(SocketId socket, uint8_t *buffer, size_t size, size_t &received) {
    const ssize_t n = ::recv(int(socket), buffer, size, 0);
    received = n > 0 ? size_t(n) : 0;
    if (n > 0) return Io::Done;
    // Zero bytes means the peer has finished sending, so it counts as Ended; an interrupted call
    // is simply tried again later.
    return n < 0 && (errno == EINTR || errno == EAGAIN || errno == EWOULDBLOCK) ? Io::Again : Io::Ended;
}

Io Send(SocketId socket, const uint8_t *bytes, size_t size, size_t &sent) {
    // Without MSG_NOSIGNAL, writing to a connection the peer has closed would raise SIGPIPE, which
    // by default ends the process; here it becomes EPIPE and so Ended.
    const ssize_t n = ::send(int(socket), bytes, size, MSG_NOSIGNAL);
    sent = n > 0 ? size_t(n) : 0;
    if (n > 0) return Io::Done;
    return n == 0 || errno == EINTR || errno == EAGAIN || errno == EWOULDBLOCK ? Io::Again : Io::Ended;
}

void CloseSocket(SocketId socket) { ::close(int(socket)); }

}  // namespace velmo::sim
