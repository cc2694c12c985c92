#include "server.h"

#include "velmo/protocol/bus.h"

#include <algorithm>

namespace velmo::simulator {
namespace {

// Where the piece of a write that starts at `from` ends: kTurnBytes on at
// most, at the end of a bus command (a controller takes the commands of one
// write whole), or the end of the bytes.
uint32_t PieceEnd(const std::vector<uint8_t> &bytes, uint32_t from) {
    uint32_t end = from;
    while (end < bytes.size()) {
        const BusCommandShape *shape = FindBusCommand(bytes[end]);
        const uint32_t length = shape != nullptr ? uint32_t(shape->Bytes()) : 1;  // a stray byte alone
        if (end + length - from > kTurnBytes && end > from) break;
        end = std::min<uint32_t>(end + length, uint32_t(bytes.size()));
    }
    return end;
}

}  // namespace

Server::~Server() { Stop(); }

void Server::Stop() {
    for (auto &client : m_clients) Drop(*client);
    m_clients.clear();
    m_poller.Forget(m_listener.Socket());
    m_listener.Close();
}

bool Server::IsOpen(int index) const {
    return std::any_of(m_clients.begin(), m_clients.end(),
                       [&](const auto &c) { return c->handle != nullptr && c->controller == index; });
}

bool Server::Poll(int timeoutMs, SocketId wake) {
    using std::chrono::microseconds;
    auto now = std::chrono::steady_clock::now();
    m_entries.clear();
    m_entries.push_back({m_listener.Socket()});
    microseconds timeout = std::chrono::milliseconds(timeoutMs);
    for (const auto &c : m_clients) {
        // A client that leaves its replies unread is not read from, so
        // that it cannot make the server hold an unbounded backlog; nor is
        // one whose reply is held.
        const bool held = !c->out.empty() && c->heldUntil > now;
        m_entries.push_back({c->socket, !c->out.empty() && !held});
        if (held) timeout = std::min(timeout, std::chrono::ceil<microseconds>(c->heldUntil - now));
        // Work already here is served at once; the poll only takes in new bytes.
        if (Ready(*c)) timeout = microseconds(0);
    }
    if (wake != kNoSocket) m_entries.push_back({wake});
    if (!m_poller.Poll(m_entries, timeout)) return false;
    if (wake != kNoSocket && m_entries.back().readable) return false;
    now = std::chrono::steady_clock::now();
    const size_t count = m_clients.size();
    for (size_t k = 0; k < count; ++k) {
        const size_t i = (m_first + k) % count;
        Client &c = *m_clients[i];
        const sim::PollEntry &e = m_entries[i + 1];
        if (e.writable || (!c.out.empty() && c.heldUntil <= now)) Flush(c);
        if (e.readable && !c.ended) Receive(c);
        if (!c.dead && c.out.empty()) Step(c);
    }
    m_first = count == 0 ? 0 : (m_first + 1) % count;
    if (m_entries[0].readable) Accept();
    for (auto &c : m_clients)
        if (c->dead || (c->ended && c->out.empty() && !Ready(*c)) ||
            (!c->requested && now - c->accepted > kFirstRequestTime))
            Drop(*c);
    std::erase_if(m_clients, [](const auto &c) { return c->socket == kNoSocket; });
    return true;
}

void Server::Accept() {
    for (SocketId s; (s = m_listener.Accept()) != kNoSocket;) {
        if (m_clients.size() >= kMaxClients) {
            TurnAway(s);
            continue;
        }
        auto client = std::make_unique<Client>();
        client->socket = s;
        client->admitted = m_listener.AdmissionBytes() == 0;
        client->accepted = std::chrono::steady_clock::now();
        m_clients.push_back(std::move(client));
    }
}

// The client learns why it is not served: its first reply, whatever it
// asks, is a List reply with sim::kFullStatus. The reply is a few bytes on
// a new connection, so it fits the socket's buffer at once.
void Server::TurnAway(SocketId socket) {
    sim::Reply reply;
    reply.kind = sim::Kind::List;
    reply.status = sim::kFullStatus;
    std::vector<uint8_t> bytes;
    sim::EncodeReply(reply, bytes);
    size_t sent = 0;
    sim::Send(socket, bytes.data(), bytes.size(), sent);
    sim::CloseSocket(socket);
}

void Server::Receive(Client &client) {
    uint8_t chunk[16384];
    size_t n = 0;
    switch (sim::Receive(client.socket, chunk, sizeof chunk, n)) {
    case sim::Io::Ended: client.ended = true; return;
    case sim::Io::Again: return;
    case sim::Io::Done: break;
    }
    client.in.insert(client.in.end(), chunk, chunk + n);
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

bool Server::Ready(const Client &client) const {
    if (client.dead || !client.out.empty()) return false;
    if (client.serving) return true;
    if (!client.admitted) return client.in.size() >= m_listener.AdmissionBytes();
    // A whole message waits when its length says so (a bad one too: it is
    // dropped at once).
    if (client.in.size() < sim::kLengthBytes) return false;
    uint32_t length = 0;
    for (size_t i = 0; i < sim::kLengthBytes; ++i) length |= uint32_t(client.in[i]) << (8 * i);
    return client.in.size() - sim::kLengthBytes >= length || length > sim::kMaxBody;
}

// A client's replies go out before its next request is taken, so what
// waits to be sent stays within one reply.
void Server::Step(Client &client) {
    if (!client.admitted && !Admit(client)) return;
    if (!client.serving) {
        size_t used = 0;
        const sim::Decoded decoded = sim::DecodeRequest(client.in, client.request, used);
        if (decoded == sim::Decoded::Bad) client.dead = true;
        if (decoded != sim::Decoded::Complete) return;
        client.in.erase(client.in.begin(), client.in.begin() + std::ptrdiff_t(used));
        client.requested = true;
        client.serving = true;
        client.written = 0;
        std::vector<uint8_t> room = std::move(client.reply.data);  // a Read's bytes keep their room
        client.reply = sim::Reply{};
        client.reply.data = std::move(room);
        client.reply.data.clear();
    }
    if (!Serve(client, client.request, client.reply)) return;
    client.serving = false;
    sim::EncodeReply(client.reply, client.out);
    if (m_timing) {
        const auto now = std::chrono::steady_clock::now();
        client.heldUntil = m_timing->Release(client.request, client.reply, now, client.wroteAt);
        if (client.heldUntil > now) return;
    }
    Flush(client);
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
    if (client.socket != kNoSocket) {
        m_poller.Forget(client.socket);
        sim::CloseSocket(client.socket);
    }
    client.socket = kNoSocket;
}
// Runs one request on the client's controller through the FT_* function of
// the same name, so the bytes and statuses are the virtual controller's.
bool Server::Serve(Client &client, sim::Request &request, sim::Reply &reply) {
    using sim::Kind;
    reply.kind = request.kind;
    if (request.kind == Kind::List) {
        reply.controllers = m_controllers.List();
        for (size_t i = 0; i < reply.controllers.size(); ++i) reply.controllers[i].inUse = IsOpen(int(i));
        return true;
    }
    if (request.kind == Kind::Open) {
        if (client.handle != nullptr) {
            reply.status = FT_DEVICE_NOT_OPENED;  // one controller per connection
            return true;
        }
        if (request.arg1 >= uint32_t(m_controllers.Count())) {
            reply.status = FT_DEVICE_NOT_FOUND;
            return true;
        }
        reply.status = m_controllers.Open(int(request.arg1), client.handle);
        if (reply.status == FT_OK) client.controller = int(request.arg1);
        return true;
    }
    if (client.handle == nullptr) {
        reply.status = FT_INVALID_HANDLE;
        return true;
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
    case Kind::Write: {
        const uint32_t size = uint32_t(request.data.size());
        const uint32_t piece = PieceEnd(request.data, client.written) - client.written;
        reply.status = FT_Write(client.handle, request.data.data() + client.written, piece, &done);
        client.written += std::min<uint32_t>(uint32_t(done), piece);
        reply.done = client.written;
        if (reply.status == FT_OK && done == piece && client.written < size) return false;
        break;
    }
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
    return true;
}

}  // namespace velmo::simulator
