// The simulator's socket server: a small poll loop over the listening
// socket and its clients (sim/listener.h holds the platform's part). Each
// client connection may hold one controller open; a connection that ends, or sends a message that can never be valid,
// is dropped and its controller closed. Nothing a client sends can stop the
// server or reach another client.
#pragma once

#include "controllers.h"
#include "sim/listener.h"
#include "sim/protocol.h"

#include <chrono>
#include <memory>
#include <string>
#include <vector>

namespace velmo::simulator {

using sim::kNoSocket;
using sim::SocketId;

constexpr size_t kMaxClients = 64;
// How long a new connection that must prove itself may take to do so;
// one that holds a place without a proof is dropped after it.
constexpr auto kAdmissionTime = std::chrono::seconds(2);
constexpr size_t kBacklogBytes = size_t(1) << 20;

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

private:
    struct Client {
        SocketId socket = kNoSocket;
        bool admitted = false;  // it has proved itself (Listener::Admit)
        std::chrono::steady_clock::time_point accepted;
        std::vector<uint8_t> in;
        std::vector<uint8_t> out;  // replies not yet taken by the client
        FT_HANDLE handle = nullptr;
        int controller = -1;
        bool dead = false;
    };
    void Accept();
    void Receive(Client &client);
    void Process(Client &client);
    bool Admit(Client &client);
    void Serve(Client &client, sim::Request &request, sim::Reply &reply);
    void Flush(Client &client);
    void Drop(Client &client);

    Controllers &m_controllers;
    sim::Listener m_listener;
    std::vector<std::unique_ptr<Client>> m_clients;
};

}  // namespace velmo::simulator
