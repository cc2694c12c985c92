// The simulator on Windows: a host process serves its controllers over
// loopback TCP, to raw connections that know (or do not know) the endpoint
// file's key. The scenarios both systems share are in
// ../simulator_test.cpp.
#include "../library_calls.h"
#include "../message_bytes.h"
#include "../raw_client.h"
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

sim::Endpoint ReadEndpoint(const std::string &path) {
    sim::Endpoint endpoint;
    // EXPECT rather than ASSERT, because an ASSERT returns without a value and this function has
    // one to return; after a failed read the test goes on with whatever the endpoint then holds.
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
    // `second` is still in scope here, so the two ports are compared while it holds its own.
    EXPECT_NE(secondEndpoint.port, endpoint.port);
}

// One library handle stays open on the first controller through every refused connection, so each
// round also shows that the simulator still serves others.
TEST_F(SimulatorTest, AConnectionWithoutTheKeyIsDroppedUnanswered) {
    const sim::Endpoint endpoint = ReadEndpoint(m_socket);
    std::vector<uint8_t> wrong = Bytes(endpoint.ClientProof());
    // One flipped bit leaves the length right, so only the content can get this proof refused.
    wrong[7] ^= 0x10;
    struct Case {
        const char *name;
        std::vector<uint8_t> bytes;
    };
    // In the second and third rows a List request follows the bad proof, so a simulator that
    // merely skipped the proof would answer and be caught.
    const Case cases[] = {
        {"requests, no proof", Joined(Encoded(sim::Kind::Open, 0), Encoded(sim::Kind::Open, 1))},
        {"a proof one bit off, then a request", Joined(wrong, Encoded(sim::Kind::List))},
        {"the server's half as the proof", Joined(Bytes(endpoint.ServerProof()), Encoded(sim::Kind::List))},
        {"zeros", std::vector<uint8_t>(sim::kProofBytes, 0)},
    };
    FT_HANDLE keeper = OpenBySerial("VV000001");
    // Raised before each use, to 101 up to 104, so a value left from an earlier round cannot pass.
    int32_t value = 100;
    for (const Case &c : cases) {
        RawClient raw(m_socket);
        raw.Send(c.bytes);
        // An empty answer alone would not show that the connection ended, so this is checked as
        // well.
        bool closed = false;
        EXPECT_TRUE(raw.UntilClosed(closed).empty()) << c.name << ": nothing answered";
        EXPECT_TRUE(closed) << c.name;
        EXPECT_EQ(WriteAndRead(keeper, ++value), value) << "after " << c.name;
    }
    // The right proof: the server's half comes back, then the reply.
    RawClient raw(m_socket);
    // Proof and request leave in one send, so the bytes behind the proof must be kept and read as
    // a request.
    raw.Send(Joined(Bytes(endpoint.ClientProof()), Encoded(sim::Kind::Open, 1)));
    EXPECT_EQ(raw.Take(sim::kProofBytes), Bytes(endpoint.ServerProof()));
    std::vector<uint8_t> reply = raw.Take(sim::kLengthBytes + 5);
    sim::Reply decoded;
    size_t used = 0;
    ASSERT_EQ(sim::DecodeReply(reply, decoded, used), sim::Decoded::Complete);
    EXPECT_EQ(decoded.kind, sim::Kind::Open);
    EXPECT_EQ(decoded.status, FT_STATUS(FT_OK));
    // `raw` is still connected and has the second controller open, so the library's open is
    // refused.
    OpenBySerial("VV000002", FT_DEVICE_NOT_OPENED);
    FT_Close(keeper);
}

TEST_F(SimulatorTest, AConnectionThatNeverProvesItselfLosesItsPlace) {
    const sim::Endpoint endpoint = ReadEndpoint(m_socket);
    // These bytes are right as far as they go; only the missing rest can cost the connection its
    // place.
    const std::vector<uint8_t> half = Bytes(endpoint.ClientProof().first(sim::kProofBytes / 2));
    for (const auto &[name, bytes] : {std::pair{"silent", std::vector<uint8_t>{}}, {"half the proof", half}}) {
        RawClient raw(m_socket, 6000);
        const auto start = Clock::now();
        if (!bytes.empty()) raw.Send(bytes);
        bool closed = false;
        EXPECT_TRUE(raw.UntilClosed(closed).empty()) << name;
        EXPECT_TRUE(closed) << name;
        // A floor, so that a drop at once fails too; with two cases in turn the test takes at
        // least 3.8 s.
        EXPECT_GE(Clock::now() - start, std::chrono::milliseconds(1900)) << name;
    }
}

}  // namespace
}  // namespace velmo::simtest
