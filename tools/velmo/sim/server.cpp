/*
 * Serves controller requests over a Unix-domain socket from a single thread of control. After
 * Listen() succeeds, the caller repeats Poll(), which passes arriving bytes through Receive() into
 * a client's input; Process() decodes whole requests, Serve() runs them, and Flush() sends the
 * encoded replies. What the socket will not take stays in the client's output and holds back
 * further reading. Failures only mark a client dead; Poll() drops it at the end of the round.
 */
#include "server.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

namespace velmo::simulator {

namespace {

bool MakeAddress(const std::string &path, sockaddr_un &address) {
    address = {};
    address.sun_family = AF_UNIX;
    // The path must leave room for a terminating zero, which the cleared address supplies: where
    // sun_path has 108 bytes, 107 characters pass and 108 do not.
    if (path.empty() || path.size() >= sizeof address.sun_path) return false;
    std::memcpy(address.sun_path, path.data(), path.size());
    return true;
}

// Another simulator answers at the path.
bool SomeoneListens(const sockaddr_un &address) {
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0) return false;
    // Connecting is test enough: a socket file whose process is gone refuses the connection.
    const bool answered = ::connect(fd, reinterpret_cast<const sockaddr *>(&address), sizeof address) == 0;
    ::close(fd);
    return answered;
}

// A socket in the shared temporary folder goes into a folder of this user's
// that nobody else can write to, so that no one can put a socket of theirs
// in its place.
bool PrivateFolder(const std::string &path, std::string &error) {
    const std::string folder = path.substr(0, path.rfind('/'));
    // An existing folder is no error here; the checks below decide whether it will do. Only the
    // last folder of the path is made, so its parent must exist.
    if (::mkdir(folder.c_str(), 0700) != 0 && errno != EEXIST) {
        error = folder + ": " + std::strerror(errno);
        return false;
    }
    struct stat info {};
    // lstat() does not follow a symbolic link, so a link to a folder fails the S_ISDIR test. Mode
    // 0700 passes, 0750 does not.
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
    // The kernel supplies these credentials, not the client's messages; a failed query counts as
    // another user.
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

Server::~Server() { Stop(); }

bool Server::Listen(const std::string &path, bool privateFolder, std::string &error) {
    sockaddr_un address;
    // Checked before anything touches the disk, so that an unusable path leaves no folder behind.
    if (!MakeAddress(path, address)) {
        error = path + ": not a usable socket path";
        return false;
    }
    if (privateFolder && !PrivateFolder(path, error)) return false;
    struct stat info {};
    if (::lstat(path.c_str(), &info) == 0) {
        // Anything but a socket is refused, so that a mistyped path cannot cost the user a file.
        if (!S_ISSOCK(info.st_mode)) {
            error = path + ": exists and is not a socket";
            return false;
        }
        // bind() fails on a path that exists, so a leftover socket has to be removed first, but
        // not one that still answers.
        if (SomeoneListens(address)) {
            error = path + ": a simulator already runs there";
            return false;
        }
        ::unlink(path.c_str());  // left by a simulator that was killed
    }
    m_listenFd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    // bind() creates the socket file under the umask, here without access for group and others.
    // The umask belongs to the whole process, so it is put back at once.
    const mode_t mask = ::umask(0077);
    const bool bound =
        m_listenFd >= 0 && ::bind(m_listenFd, reinterpret_cast<const sockaddr *>(&address), sizeof address) == 0;
    ::umask(mask);
    if (!bound || ::listen(m_listenFd, 16) != 0) {
        // The message is made before close(), which may change errno.
        error = path + ": " + std::strerror(errno);
        if (m_listenFd >= 0) ::close(m_listenFd);
        m_listenFd = -1;
        return false;
    }
    m_path = path;
    return true;
}

// May run again, as when the destructor follows an explicit call: by then there are no clients and
// no listening socket.
void Server::Stop() {
    for (auto &client : m_clients) Drop(*client);
    m_clients.clear();
    if (m_listenFd >= 0) {
        ::close(m_listenFd);
        ::unlink(m_path.c_str());
    }
    m_listenFd = -1;
}

bool Server::IsOpen(int index) const {
    // The handle is tested too, because `controller` keeps its number after a Close request.
    return std::any_of(m_clients.begin(), m_clients.end(),
                       [&](const auto &c) { return c->handle != nullptr && c->controller == index; });
}

bool Server::Poll(int timeoutMs, int wakeFd) {
    // Entry 0 is the wake descriptor, entry 1 the listening socket, and client i has entry i + 2.
    // m_clients must therefore keep its order and size until all the events are read.
    std::vector<pollfd> fds;
    fds.push_back({wakeFd, POLLIN, 0});
    fds.push_back({m_listenFd, POLLIN, 0});
    for (const auto &c : m_clients) {
        // A client that leaves its replies unread is not read from, so
        // that it cannot make the server hold an unbounded backlog.
        fds.push_back({c->fd, short(c->out.empty() ? POLLIN : POLLOUT), 0});
    }
    // A wait cut short by a signal is no reason to stop; other poll() errors end the loop like the
    // wake descriptor does.
    if (::poll(fds.data(), fds.size(), timeoutMs) < 0) return errno == EINTR;
    if (fds[0].revents != 0) return false;
    for (size_t i = 0; i < m_clients.size(); ++i) {
        Client &c = *m_clients[i];
        const short events = fds[i + 2].revents;
        if (events & POLLOUT) {
            Flush(c);
            // Requests held back by the backlog are already in client.in, and no new input need
            // come to announce them, so they are taken up here.
            if (c.out.empty()) Process(c);
        }
        if (events & (POLLIN | POLLHUP | POLLERR)) Receive(c);
    }
    // New clients have no entry in `fds`, so they are added only after the loop over the events.
    if (fds[1].revents & POLLIN) Accept();
    for (auto &c : m_clients)
        if (c->dead) Drop(*c);
    std::erase_if(m_clients, [](const auto &c) { return c->fd < 0; });
    return true;
}

void Server::Accept() {
    for (;;) {
        const int fd = ::accept4(m_listenFd, nullptr, nullptr, SOCK_CLOEXEC | SOCK_NONBLOCK);
        if (fd < 0) return;
        // A connection turned away is accepted first and then closed; left in the queue, it would
        // keep the listening socket readable and poll() returning at once.
        if (m_clients.size() >= kMaxClients || !PeerIsUs(fd)) {
            ::close(fd);
            continue;
        }
        auto client = std::make_unique<Client>();
        client->fd = fd;
        m_clients.push_back(std::move(client));
    }
}

void Server::Receive(Client &client) {
    uint8_t chunk[16384];
    // One read per round gives the other clients their turn; what is left keeps the socket
    // readable for the next poll().
    const ssize_t n = ::recv(client.fd, chunk, sizeof chunk, 0);
    if (n == 0 || (n < 0 && errno != EINTR && errno != EAGAIN && errno != EWOULDBLOCK)) {
        client.dead = true;
        return;
    }
    if (n < 0) return;
    client.in.insert(client.in.end(), chunk, chunk + n);
    Process(client);
}

// Serves the whole requests received, until the replies waiting to be sent
// reach kBacklogBytes; the rest waits until the client has taken them.
void Server::Process(Client &client) {
    for (;;) {
        // `rest` points into client.in, which must not change until the inner loop ends. The
        // served bytes then go in one erase: with 100 bytes in and two requests of 40 served, the
        // last 20 stay.
        std::span<const uint8_t> rest(client.in);
        size_t served = 0;
        // The backlog is tested before each request, so the last reply may carry it past the
        // limit.
        while (!client.dead && client.out.size() < kBacklogBytes) {
            sim::Request request;
            size_t used = 0;
            const sim::Decoded decoded = sim::DecodeRequest(rest, request, used);
            if (decoded == sim::Decoded::Bad) client.dead = true;
            if (decoded != sim::Decoded::Complete) break;
            rest = rest.subspan(used);
            sim::Reply reply;
            Serve(client, request, reply);
            sim::EncodeReply(reply, client.out);
            ++served;
        }
        client.in.erase(client.in.begin(), client.in.end() - std::ptrdiff_t(rest.size()));
        Flush(client);
        // If everything was sent, another pass is needed, since the inner loop may have stopped at
        // the backlog with whole requests left. If replies remain, Poll() continues on POLLOUT.
        if (served == 0 || client.dead || !client.out.empty()) return;
    }
}

void Server::Flush(Client &client) {
    while (!client.out.empty()) {
        // Without MSG_NOSIGNAL, a client that has gone would raise SIGPIPE, which by default ends
        // the process.
        const ssize_t n = ::send(client.fd, client.out.data(), client.out.size(), MSG_NOSIGNAL);
        if (n > 0) {
            client.out.erase(client.out.begin(), client.out.begin() + n);
        } else {
            if (n < 0 && errno != EINTR && errno != EAGAIN && errno != EWOULDBLOCK) client.dead = true;
            return;
        }
    }
}

// The cleared handle makes a second call harmless, and the descriptor of -1 is what Poll() looks
// for when it erases clients.
void Server::Drop(Client &client) {
    if (client.handle != nullptr) FT_Close(client.handle);
    client.handle = nullptr;
    if (client.fd >= 0) ::close(client.fd);
    client.fd = -1;
}

// Runs one request on the client's controller through the FT_* function of
// the same name, so the bytes and statuses are the virtual controller's.
void Server::Serve(Client &client, sim::Request &request, sim::Reply &reply) {
    using sim::Kind;
    reply.kind = request.kind;
    if (request.kind == Kind::List) {
        reply.controllers = m_controllers.List();
        return;
    }
    if (request.kind == Kind::Open) {
        if (client.handle != nullptr) {
            reply.status = FT_DEVICE_NOT_OPENED;  // one controller per connection
            return;
        }
        // Compared unsigned, before the cast to int, so that a huge number cannot turn into a
        // negative index.
        if (request.arg1 >= uint32_t(m_controllers.Count())) {
            reply.status = FT_DEVICE_NOT_FOUND;
            return;
        }
        reply.status = m_controllers.Open(int(request.arg1), client.handle);
        if (reply.status == FT_OK) client.controller = int(request.arg1);
        return;
    }
    if (client.handle == nullptr) {
        reply.status = FT_INVALID_HANDLE;
        return;
    }
    DWORD done = 0;
    switch (request.kind) {
    case Kind::Close:
        reply.status = FT_Close(client.handle);
        // Cleared whatever the status, so that the connection can open a controller again.
        client.handle = nullptr;
        break;
    case Kind::Read:
        reply.data.resize(request.arg1);
        reply.status = FT_Read(client.handle, reply.data.data(), request.arg1, &done);
        // Cut to what was read: 30 bytes out of 100 asked for make a reply of 30.
        reply.data.resize(std::min<size_t>(done, request.arg1));
        break;
    case Kind::Write:
        reply.status = FT_Write(client.handle, request.data.data(), DWORD(request.data.size()), &done);
        reply.done = std::min<uint32_t>(uint32_t(done), uint32_t(request.data.size()));
        break;
    case Kind::Purge: reply.status = FT_Purge(client.handle, request.arg1); break;
    case Kind::SetTimeouts: reply.status = FT_SetTimeouts(client.handle, request.arg1, request.arg2); break;
    case Kind::ResetDevice: reply.status = FT_ResetDevice(client.handle); break;
    case Kind::EeRead: reply.status = FT_EE_Read(client.handle, &reply.record); break;
    case Kind::EeProgram: {
        FT_PROGRAM_DATA record = request.record;
        reply.status = FT_EE_Program(client.handle, &record);
        // List requests are answered from the kept list, which would otherwise go on showing the
        // old names.
        if (reply.status == FT_OK) m_controllers.Refresh();  // new names
        break;
    }
    case Kind::List:
    case Kind::Open: break;
    }
}

}  // namespace velmo::simulator
