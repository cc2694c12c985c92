// One connection of a client to the simulator: a request out, its reply
// back, within a time-out. Any failure (no simulator, a reset connection, a
// reply that is late, bad or of another kind) closes the connection for good.
#pragma once

#include "sim/protocol.h"
#include "sim/stream.h"

#include <string>

namespace velmo::sim {

// How long a reply may take. The simulator answers at once (its reads never
// wait), so this only bounds the wait for one that has stopped.
constexpr int kReplyTimeoutMs = 2000;

class Connection {
public:
    Connection() = default;
    ~Connection();
    Connection(const Connection &) = delete;
    Connection &operator=(const Connection &) = delete;

    // False when no simulator answers at the endpoint, or when what answers
    // may not be trusted (Refusal() says why).
    bool Connect(const std::string &endpoint);
    const std::string &Refusal() const { return m_stream.Refusal(); }
    bool Exchange(const Request &request, Reply &reply);
    bool IsOpen() const { return m_stream.IsOpen(); }
    void Close();

private:
    bool ReceiveReply(Kind kind, Reply &reply, Deadline deadline);

    Stream m_stream;
    std::vector<uint8_t> m_in;
    std::vector<uint8_t> m_out;
};

}  // namespace velmo::sim
