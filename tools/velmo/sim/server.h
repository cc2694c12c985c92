// The simulator's socket server: a small poll() loop over the listening
// socket and its clients. Each client connection may hold one controller
// open; a connection that ends, or sends a message that can never be valid,
// is dropped and its controller closed. Nothing a client sends can stop the
// server or reach another client.
#pragma once

#include "controllers.h"
#include "sim/protocol.h"

#include <memory>
#include <string>
#include <vector>

namespace velmo::simulator {

constexpr size_t kMaxClients = 64;
constexpr size_t kBacklogBytes = size_t(1) << 20;

class Server {
public:
    explicit Server(Controllers &controllers) : m_controllers(controllers) {}
    ~Server();
    Server(const Server &) = delete;
    Server &operator=(const Server &) = delete;

    // Binds the socket; false with `error` set when it cannot, or when a
    // simulator already answers there. With `privateFolder` the socket's
    // folder is made (mode 0700) when missing and must be this user's alone.
    bool Listen(const std::string &path, bool privateFolder, std::string &error);
    // Waits up to `timeoutMs` for the sockets and for `wakeFd` (the signal
    // pipe: readable means stop), serving what comes. False once `wakeFd`
    // is readable.
    bool Poll(int timeoutMs, int wakeFd);
    // Closes every client's controller and the socket.
    void Stop();
    // Whether some client holds controller `index` open.
    bool IsOpen(int index) const;

private:
    struct Client {
        int fd = -1;
        std::vector<uint8_t> in;
        std::vector<uint8_t> out;  // replies not yet taken by the client
        FT_HANDLE handle = nullptr;
        int controller = -1;
        bool dead = false;
    };
    void Accept();
    void Receive(Client &client);
    void Process(Client &client);
    void Serve(Client &client, sim::Request &request, sim::Reply &reply);
    void Flush(Client &client);
    void Drop(Client &client);

    Controllers &m_controllers;
    int m_listenFd = -1;
    std::string m_path;
    std::vector<std::unique_ptr<Client>> m_clients;
};

}  // namespace velmo::simulator
