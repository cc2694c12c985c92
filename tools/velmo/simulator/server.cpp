#include "server.h"

#include <algorithm>

namespace velmo::simulator {

Server::~Server() { Stop(); }

void Server::Stop() {
    for (auto &client : m_clients) Drop(*client);
    m_clients.clear();
    m_listener.Close();
}

bool Server::IsOpen(int index) const {
    return std::any_of(m_clients.begin(), m_clients.end(),
                       [&](const auto &c) { return c->handle != nullptr && c->controller == index; });
}

bool Server::Poll(int timeoutMs, SocketId wake) {
    std::vector<sim::PollEntry> entries;
    entries.push_back({m_listener.Socket()});
    for (const auto &c : m_clients) {
        // A client that leaves its replies unread is not read from, so
        // that it cannot make the server hold an unbounded backlog.
        entries.push_back({c->socket, !c->out.empty()});
    }
    if (wake != kNoSocket) entries.push_back({wake});
    if (!sim::PollSockets(entries, timeoutMs)) return false;
    if (wake != kNoSocket && entries.back().readable) return false;
    for (size_t i = 0; i < m_clients.size(); ++i) {
        Client &c = *m_clients[i];
        const sim::PollEntry &e = entries[i + 1];
        if (e.writable) {
            Flush(c);
            if (c.out.empty()) Process(c);
        }
        if (e.readable) Receive(c);
    }
    if (entries[0].readable) Accept();
    const auto now = std::chrono::steady_clock::now();
    for (auto &c : m_clients)
        if (c->dead || (!c->admitted && now - c->accepted > kAdmissionTime)) Drop(*c);
    std::erase_if(m_clients, [](const auto &c) { return c->socket == kNoSocket; });
    return true;
}

void Server::Accept() {
    for (SocketId s; (s = m_listener.Accept()) != kNoSocket;) {
        if (m_clients.size() >= kMaxClients) {
            sim::CloseSocket(s);
            continue;
        }
        auto client = std::make_unique<Client>();
        client->socket = s;
        client->admitted = m_listener.AdmissionBytes() == 0;
        client->accepted = std::chrono::steady_clock::now();
        m_clients.push_back(std::move(client));
    }
}

void Server::Receive(Client &client) {
    uint8_t chunk[16384];
    size_t n = 0;
    switch (sim::Receive(client.socket, chunk, sizeof chunk, n)) {
    case sim::Io::Ended: client.dead = true; return;
    case sim::Io::Again: return;
    case sim::Io::Done: break;
    }
    client.in.insert(client.in.end(), chunk, chunk + n);
    Process(client);
}

// The first bytes of a connection that must prove itself: a connection
// whose proof is wrong is dropped before any message of it is read.
bool Server::Admit(Client &client) {
    const size_t size = m_listener.AdmissionBytes();
    if (client.in.size() < size) return false;
    if (!m_listener.Admit(std::span(client.in).first(size), client.out)) {
        client.dead = true;
        return false;
    }
    client.in.erase(client.in.begin(), client.in.begin() + std::ptrdiff_t(size));
    client.admitted = true;
    return true;
}

// Serves the whole requests received, until the replies waiting to be sent
// reach kBacklogBytes; the rest waits until the client has taken them.
void Server::Process(Client &client) {
    if (!client.admitted && !Admit(client)) return;
    for (;;) {
        std::span<const uint8_t> rest(client.in);
        size_t served = 0;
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
        if (served == 0 || client.dead || !client.out.empty()) return;
    }
}

void Server::Flush(Client &client) {
    while (!client.out.empty()) {
        size_t n = 0;
        const sim::Io io = sim::Send(client.socket, client.out.data(), client.out.size(), n);
        if (io != sim::Io::Done) {
            if (io == sim::Io::Ended) client.dead = true;
            return;
        }
        client.out.erase(client.out.begin(), client.out.begin() + std::ptrdiff_t(n));
    }
}

void Server::Drop(Client &client) {
    if (client.handle != nullptr) FT_Close(client.handle);
    client.handle = nullptr;
    if (client.socket != kNoSocket) sim::CloseSocket(client.socket);
    client.socket = kNoSocket;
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
        client.handle = nullptr;
        break;
    case Kind::Read:
        reply.data.resize(request.arg1);
        reply.status = FT_Read(client.handle, reply.data.data(), request.arg1, &done);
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
        if (reply.status == FT_OK) m_controllers.Refresh();  // new names
        break;
    }
    case Kind::List:
    case Kind::Open: break;
    }
}

}  // namespace velmo::simulator
