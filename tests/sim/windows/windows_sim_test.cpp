// The simulator on Windows: a host process serves its controllers over
// loopback TCP, and raw sockets that know (or do not know) the endpoint
// file's key reach it. The scenarios both systems share are in
// ../simulator_test.cpp.
#include "../library_calls.h"
#include "../message_bytes.h"
#include "../simulator_fixture.h"
#include "sim/endpoint.h"
#include "sim/protocol.h"

#include <winsock2.h>  // before windows.h, which it brings

#include <gtest/gtest.h>

#include <chrono>

namespace velmo::simtest {
namespace {

using Clock = std::chrono::steady_clock;

// ------------------------------------------------------------ raw clients

struct Raw {
    SOCKET s = INVALID_SOCKET;
    explicit Raw(uint16_t port, DWORD limitMs = 3000) {
        s = socket(AF_INET, SOCK_STREAM, IPPROTO_TCP);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_port = htons(port);
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        EXPECT_EQ(connect(s, reinterpret_cast<const sockaddr *>(&address), sizeof address), 0);
        // A reply never takes that long.
        setsockopt(s, SOL_SOCKET, SO_RCVTIMEO, reinterpret_cast<const char *>(&limitMs), sizeof limitMs);
    }
    ~Raw() { closesocket(s); }
    void Send(const std::vector<uint8_t> &bytes) const {
        EXPECT_EQ(send(s, reinterpret_cast<const char *>(bytes.data()), int(bytes.size()), 0), int(bytes.size()));
    }
    // Everything until the server closes the connection; `closed` false
    // when it was still open after the time limit.
    std::vector<uint8_t> UntilClosed(bool &closed) const {
        std::vector<uint8_t> bytes;
        char chunk[4096];
        int n = 0;
        while ((n = recv(s, chunk, sizeof chunk, 0)) > 0) bytes.insert(bytes.end(), chunk, chunk + n);
        closed = n == 0 || WSAGetLastError() == WSAECONNRESET;
        return bytes;
    }
    // Exactly `size` bytes, or fewer when the connection ends first.
    std::vector<uint8_t> Take(size_t size) const {
        std::vector<uint8_t> bytes(size);
        size_t got = 0;
        for (int n = 1; got < size && n > 0; got += size_t(n > 0 ? n : 0))
            n = recv(s, reinterpret_cast<char *>(bytes.data() + got), int(size - got), 0);
        bytes.resize(got);
        return bytes;
    }
    // Gone as a killed process goes: reset, not closed.
    void Vanish() {
        const linger abort{1, 0};
        setsockopt(s, SOL_SOCKET, SO_LINGER, reinterpret_cast<const char *>(&abort), sizeof abort);
        closesocket(s);
        s = INVALID_SOCKET;
    }
};

sim::Endpoint ReadEndpoint(const std::string &path) {
    sim::Endpoint endpoint;
    EXPECT_TRUE(sim::ReadEndpointFile(path, endpoint)) << path;
    return endpoint;
}

std::vector<uint8_t> Bytes(std::span<const uint8_t> s) { return {s.begin(), s.end()}; }

TEST_F(SimulatorTest, TheEndpointFileHoldsThePortAndAFreshKey) {
    const sim::Endpoint endpoint = ReadEndpoint(m_socket);
    EXPECT_NE(endpoint.port, 0);
    EXPECT_NE(endpoint.key, sim::Endpoint{}.key);
    // A second simulator makes a key of its own.
    TempFolder other;
    const std::string path = other.Endpoint();
    Simulator second(path);
    ASSERT_TRUE(second.Ready());
    const sim::Endpoint secondEndpoint = ReadEndpoint(path);
    EXPECT_NE(secondEndpoint.key, endpoint.key);
    EXPECT_NE(secondEndpoint.port, endpoint.port);
}

TEST_F(SimulatorTest, AConnectionWithoutTheKeyIsDroppedUnanswered) {
    const sim::Endpoint endpoint = ReadEndpoint(m_socket);
    std::vector<uint8_t> wrong = Bytes(endpoint.ClientProof());
    wrong[7] ^= 0x10;
    struct Case {
        const char *name;
        std::vector<uint8_t> bytes;
    };
    const Case cases[] = {
        {"requests, no proof", Joined(Encoded(sim::Kind::Open, 0), Encoded(sim::Kind::Open, 1))},
        {"a proof one bit off, then a request", Joined(wrong, Encoded(sim::Kind::List))},
        {"the server's half as the proof", Joined(Bytes(endpoint.ServerProof()), Encoded(sim::Kind::List))},
        {"zeros", std::vector<uint8_t>(sim::kProofBytes, 0)},
    };
    FT_HANDLE keeper = OpenBySerial("VV000001");
    int32_t value = 100;
    for (const Case &c : cases) {
        Raw raw(endpoint.port);
        raw.Send(c.bytes);
        bool closed = false;
        EXPECT_TRUE(raw.UntilClosed(closed).empty()) << c.name << ": nothing answered";
        EXPECT_TRUE(closed) << c.name;
        EXPECT_EQ(WriteAndRead(keeper, ++value), value) << "after " << c.name;
    }
    // The right proof: the server's half comes back, then the reply.
    Raw raw(endpoint.port);
    raw.Send(Joined(Bytes(endpoint.ClientProof()), Encoded(sim::Kind::Open, 1)));
    EXPECT_EQ(raw.Take(sim::kProofBytes), Bytes(endpoint.ServerProof()));
    std::vector<uint8_t> reply = raw.Take(sim::kLengthBytes + 5);
    sim::Reply decoded;
    size_t used = 0;
    ASSERT_EQ(sim::DecodeReply(reply, decoded, used), sim::Decoded::Complete);
    EXPECT_EQ(decoded.kind, sim::Kind::Open);
    EXPECT_EQ(decoded.status, FT_STATUS(FT_OK));
    OpenBySerial("VV000002", FT_DEVICE_NOT_OPENED);
    FT_Close(keeper);
}

TEST_F(SimulatorTest, AConnectionThatNeverProvesItselfLosesItsPlace) {
    const sim::Endpoint endpoint = ReadEndpoint(m_socket);
    const std::vector<uint8_t> half = Bytes(endpoint.ClientProof().first(sim::kProofBytes / 2));
    for (const auto &[name, bytes] : {std::pair{"silent", std::vector<uint8_t>{}}, {"half the proof", half}}) {
        Raw raw(endpoint.port, 6000);
        const auto start = Clock::now();
        if (!bytes.empty()) raw.Send(bytes);
        bool closed = false;
        EXPECT_TRUE(raw.UntilClosed(closed).empty()) << name;
        EXPECT_TRUE(closed) << name;
        EXPECT_GE(Clock::now() - start, std::chrono::milliseconds(1900)) << name;
    }
}

TEST_F(SimulatorTest, AClientThatVanishesFreesItsController) {
    const sim::Endpoint endpoint = ReadEndpoint(m_socket);
    Raw raw(endpoint.port);
    // Admitted, the controller opened, a write cut short: then it is gone.
    raw.Send(Joined(Bytes(endpoint.ClientProof()), Encoded(sim::Kind::Open, 0)));
    ASSERT_EQ(raw.Take(sim::kProofBytes + sim::kLengthBytes + 5).size(), sim::kProofBytes + sim::kLengthBytes + 5);
    OpenBySerial("VV000001", FT_DEVICE_NOT_OPENED);
    raw.Send({0x10, 0, 0, 0, 5, 0x64});
    raw.Vanish();
    FT_HANDLE handle = nullptr;
    const auto deadline = Clock::now() + std::chrono::seconds(2);
    while (FT_OpenEx(const_cast<char *>("VV000001"), FT_OPEN_BY_SERIAL_NUMBER, &handle) != FT_OK &&
           Clock::now() < deadline)
        Sleep(5);
    ASSERT_NE(handle, nullptr);
    EXPECT_EQ(WriteAndRead(handle, 4321), 4321);
    FT_Close(handle);
}

}  // namespace
}  // namespace velmo::simtest
