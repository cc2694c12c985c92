// The simulator's socket server: a small poll loop over the listening
// socket and its clients (sim/listener.h holds the platform's part). Each
// turn serves each client at most one request, or a piece of a long write,
// starting one client further each turn, so that busy clients get even
// shares. Each client connection may hold one controller open; a
// connection that ends is served what it sent, one that sends a message
// that can never be valid is not; then it is dropped and its controller
// closed. Nothing a client sends can stop the server or reach another
// client.
#pragma once

#include "bridge_timing.h"
#include "controllers.h"
#include "sim/listener.h"
#include "sim/poller.h"
#include "sim/protocol.h"

#include <chrono>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace velmo::simulator {

using sim::kNoSocket;
using sim::SocketId;

// Clients served at once; a connection beyond them gets one reply of
// status sim::kFullStatus and is closed.
constexpr size_t kMaxClients = 64;
// How long a new connection may take to send its first request (on Windows
// its proof first): one that holds a place without asking anything is
// dropped after it, so idle connections cannot keep clients out.
constexpr auto kFirstRequestTime = std::chrono::seconds(2);
// The most bytes of a write one turn passes to a controller: a client's
// long writes take turns with the other clients' requests, as a bridge
// moves them in packets (512 bytes at high speed), so that they slow no
// one else's exchange much.
constexpr uint32_t kTurnBytes = 512;

class Server {
public:
    explicit Server(Controllers &controllers) : m_controllers(controllers) {}
    ~Server();
    Server(const Server &) = delete;
    Server &operator=(const Server &) = delete;

    // Listener::Listen.
    bool Listen(const std::string &endpoint, bool makeFolder, std::string &error) {
        return m_listener.Listen(endpoint, makeFolder, error);
    }
    // Waits up to `timeoutMs` for the sockets and for `wake` (readable
    // means stop; kNoSocket for none), serving what comes. False once
    // `wake` is readable, or when polling fails.
    bool Poll(int timeoutMs, SocketId wake);
    // Closes every client's controller and the socket.
    void Stop();
    // Whether some client holds controller `index` open.
    bool IsOpen(int index) const;
    // From now on each reply is held as a real bridge would hold it
    // (bridge_timing.h).
    void PaceLikeABridge() { m_timing.emplace(); }

private:
    struct Client {
        SocketId socket = kNoSocket;
        bool admitted = false;   // it has proved itself (Listener::Admit)
        bool requested = false;  // it has sent a request
        std::chrono::steady_clock::time_point accepted;
        std::vector<uint8_t> in;
        std::vector<uint8_t> out;  // replies not yet taken by the client
        FT_HANDLE handle = nullptr;
        int controller = -1;
        bool dead = false;
        bool ended = false;  // it sends no more: served what it sent, then dropped
        // The request being served; a long write is served a piece per turn.
        sim::Request request;
        bool serving = false;
        uint32_t written = 0;  // of the request's bytes, taken so far
        sim::Reply reply;
        // With bridge timing: when the reply in `out` may go, and when the
        // last write reached the controller.
        std::chrono::steady_clock::time_point heldUntil{};
        std::chrono::steady_clock::time_point wroteAt{};
    };
    void Accept();
    void TurnAway(SocketId socket);
    void Receive(Client &client);
    // One turn's work of the client: a piece of its write, or one request.
    void Step(Client &client);
    // Whether the client has work that waits for no more bytes from it.
    bool Ready(const Client &client) const;
    bool Admit(Client &client);
    // False while the request needs more turns.
    bool Serve(Client &client, sim::Request &request, sim::Reply &reply);
    void Flush(Client &client);
    void Drop(Client &client);

    Controllers &m_controllers;
    sim::Listener m_listener;
    std::vector<std::unique_ptr<Client>> m_clients;
    std::optional<BridgeTiming> m_timing;
    sim::Poller m_poller;
    std::vector<sim::PollEntry> m_entries;
    size_t m_first = 0;  // the client served first in the next turn
};

}  // namespace velmo::simulator
