#include "sim/connection.h"

namespace velmo::sim {
namespace {

Deadline ReplyDeadline() { return std::chrono::steady_clock::now() + std::chrono::milliseconds(kReplyTimeoutMs); }

}  // namespace

Connection::~Connection() { Close(); }

void Connection::Close() {
    m_stream.Close();
    m_in.clear();
}

bool Connection::Connect(const std::string &endpoint) {
    Close();
    return m_stream.Open(endpoint, ReplyDeadline());
}

bool Connection::ReceiveReply(Kind kind, Reply &reply, Deadline deadline) {
    uint8_t chunk[16384];
    for (;;) {
        size_t used = 0;
        switch (DecodeReply(m_in, reply, used)) {
        case Decoded::Complete:
            m_in.erase(m_in.begin(), m_in.begin() + std::ptrdiff_t(used));
            // A simulator that serves all it can answers whatever was
            // asked with a List reply of kFullStatus.
            if (reply.kind == Kind::List && reply.status == kFullStatus) reply.kind = kind;
            return reply.kind == kind;
        case Decoded::Bad: return false;
        case Decoded::Incomplete: break;
        }
        const size_t n = m_stream.Receive(chunk, sizeof chunk, deadline);
        if (n == 0) return false;
        m_in.insert(m_in.end(), chunk, chunk + n);
    }
}

bool Connection::Exchange(const Request &request, Reply &reply) {
    if (!m_stream.IsOpen()) return false;
    m_out.clear();
    EncodeRequest(request, m_out);
    const Deadline deadline = ReplyDeadline();
    const bool sent = m_stream.SendAll(m_out.data(), m_out.size(), deadline);
    // A simulator that is full answers and closes without reading, so its
    // reply may be waiting behind a request it never took.
    if (ReceiveReply(request.kind, reply, deadline) && (sent || reply.status == kFullStatus)) return true;
    Close();
    return false;
}

}  // namespace velmo::sim
