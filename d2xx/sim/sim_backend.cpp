// The controllers of a running simulator (`velmo sim`) as hub devices. Each
// open device has a connection of its own, so one device's exchange never
// waits for another's; listing uses a short-lived connection. The FT_*
// bytes go through unchanged; the simulator answers with the statuses its
// virtual controllers give.
#include "sim/sim_backend.h"

#include "sim/connection.h"
#include "sim/socket_path.h"

#include <algorithm>
#include <cstring>
#include <memory>

namespace velmo::sim {
namespace {

Request Make(Kind kind, uint32_t arg1 = 0, uint32_t arg2 = 0) {
    Request request;
    request.kind = kind;
    request.arg1 = arg1;
    request.arg2 = arg2;
    return request;
}

class SimPort final : public hub::OpenDevice {
public:
    explicit SimPort(std::unique_ptr<Connection> connection) : m_connection(std::move(connection)) {}

    // Longer transfers go in pieces of kMaxData bytes; a piece that moves
    // fewer bytes than asked ends the call, as one short transfer would.
    FT_STATUS Read(uint8_t *buffer, uint32_t bytes, uint32_t &done) override {
        done = 0;
        do {
            const uint32_t piece = std::min(bytes - done, kMaxData);
            Reply &reply = m_reply;
            if (!Call(Make(Kind::Read, piece), reply)) return FT_IO_ERROR;
            if (reply.data.size() > piece) return FT_IO_ERROR;
            std::memcpy(buffer + done, reply.data.data(), reply.data.size());
            done += uint32_t(reply.data.size());
            if (reply.status != FT_OK || reply.data.size() < piece) return reply.status;
        } while (done < bytes);
        return FT_OK;
    }

    FT_STATUS Write(const uint8_t *buffer, uint32_t bytes, uint32_t &done) override {
        done = 0;
        do {
            const uint32_t piece = std::min(bytes - done, kMaxData);
            Request &request = m_write;
            request.kind = Kind::Write;
            request.data.assign(buffer + done, buffer + done + piece);
            Reply &reply = m_reply;
            if (!Call(request, reply)) return FT_IO_ERROR;
            if (reply.done > piece) return FT_IO_ERROR;
            done += reply.done;
            if (reply.status != FT_OK || reply.done < piece) return reply.status;
        } while (done < bytes);
        return FT_OK;
    }

    FT_STATUS Purge(uint32_t mask) override { return Status(Make(Kind::Purge, mask)); }
    FT_STATUS SetTimeouts(uint32_t readMs, uint32_t writeMs) override {
        return Status(Make(Kind::SetTimeouts, readMs, writeMs));
    }
    FT_STATUS ResetDevice() override { return Status(Make(Kind::ResetDevice)); }

    FT_STATUS EeRead(FT_PROGRAM_DATA &data) override {
        Reply reply;
        if (!Call(Make(Kind::EeRead), reply)) return FT_IO_ERROR;
        if (reply.status == FT_OK) data = reply.record;
        return reply.status;
    }

    FT_STATUS EeProgram(const FT_PROGRAM_DATA &data) override {
        Request request = Make(Kind::EeProgram);
        request.record = data;
        return Status(request);
    }

    // Closing always succeeds here, as for an unplugged bridge: a simulator
    // that is gone has freed the controller already.
    FT_STATUS Close() override {
        Reply reply;
        Call(Make(Kind::Close), reply);
        m_connection->Close();
        return FT_OK;
    }

private:
    bool Call(const Request &request, Reply &reply) { return m_connection->Exchange(request, reply); }
    FT_STATUS Status(const Request &request) {
        Reply reply;
        return Call(request, reply) ? reply.status : FT_STATUS(FT_IO_ERROR);
    }

    std::unique_ptr<Connection> m_connection;
    // Kept from call to call, so that their bytes keep their room: a call
    // allocates nothing once the first transfers of its size were made.
    Request m_write;
    Reply m_reply;
};

class Backend final : public hub::Backend {
public:
    std::vector<hub::ListedDevice> Enumerate() override {
        std::vector<hub::ListedDevice> listed;
        m_problem.clear();
        const auto path = SocketPathFromEnvironment();
        if (!path) return listed;
        Connection connection;
        Reply reply;
        if (!connection.Connect(*path)) {
            m_problem = connection.Refusal();
            return listed;
        }
        if (!connection.Exchange(Make(Kind::List), reply)) return listed;
        if (reply.status == kFullStatus) {
            m_problem = "the simulator at " + *path + " is full";
            return listed;
        }
        if (reply.status != FT_OK) return listed;
        if (reply.version != kProtocolVersion) {
            m_problem = "the simulator at " + *path + " speaks protocol version " + std::to_string(reply.version) +
                        ", not " + std::to_string(kProtocolVersion);
            return listed;
        }
        m_path = *path;
        for (size_t i = 0; i < reply.controllers.size(); ++i) {
            const ListedController &c = reply.controllers[i];
            listed.push_back({c.description, c.serial, c.location, uint64_t(i), c.inUse, m_path});
        }
        return listed;
    }

    const char *DeviceKind() const override { return "simulator"; }

    std::string Problem() const override { return m_problem; }

    FT_STATUS Open(const hub::ListedDevice &device, hub::OpenDevice *&opened) override {
        opened = nullptr;
        auto connection = std::make_unique<Connection>();
        Reply reply;
        if (!connection->Connect(m_path) || !connection->Exchange(Make(Kind::Open, uint32_t(device.key)), reply))
            return FT_DEVICE_NOT_OPENED;
        if (reply.status != FT_OK) return reply.status;
        opened = new SimPort(std::move(connection));
        return FT_OK;
    }

private:
    std::string m_path;     // where the last listing found the simulator
    std::string m_problem;  // why the last listing found none of its controllers
};

}  // namespace

hub::Backend *SimBackend() {
    static Backend backend;
    return &backend;
}

const hub::Registration kRegistration(*SimBackend(), hub::list_order::kSimulator);

}  // namespace velmo::sim
