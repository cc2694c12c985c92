// The simulator on Windows: a host process serves its controllers over
// loopback TCP, and this process reaches them through its FT_* functions,
// the library, or raw sockets that know (or do not know) the endpoint
// file's key.
#include "../library_calls.h"
#include "../message_bytes.h"
#include "sim/connection.h"
#include "sim/endpoint.h"
#include "sim/protocol.h"
#include "sim_process.h"
#include "velmo_virtual.h"
#include "velmodll.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>

namespace velmo::simtest {
namespace {

using Clock = std::chrono::steady_clock;

void LookAt(const std::string &endpoint) { SetEnvironmentVariableA("VELMO_SIM", endpoint.c_str()); }

class WindowsSimTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_FALSE(m_folder.Path().empty());
        ASSERT_TRUE(m_sim.Ready());
        LookAt(m_endpoint);
    }
    void TearDown() override { LookAt(""); }

    TempFolder m_folder;
    std::string m_endpoint = m_folder.Path() + "\\sim.endpoint";
    SimProcess m_sim{m_endpoint, {"--controllers", "2"}};
};

TEST_F(WindowsSimTest, StateCarriesFromOneConnectionToTheNext) {
    DWORD count = 0;
    ASSERT_EQ(FT_ListDevices(&count, nullptr, FT_LIST_NUMBER_ONLY), FT_OK);
    EXPECT_EQ(count, 2u);
    FT_HANDLE first = OpenBySerial("VV000002");
    EXPECT_EQ(WriteAndRead(first, 31415), 31415);
    ASSERT_EQ(FT_Close(first), FT_OK);
    FT_HANDLE next = OpenBySerial("VV000002");
    int32_t read = 0;
    EXPECT_EQ(VELMO_RDParamStr(next, "rd tgpos 2", &read, 0), RC_OK);
    EXPECT_EQ(read, 31415) << "kept by the simulator between connections";
    FT_Close(next);
    FT_HANDLE other = OpenBySerial("VV000001");
    EXPECT_EQ(VELMO_RDParamStr(other, "rd tgpos 2", &read, 0), RC_OK);
    EXPECT_EQ(read, 0) << "the other controller is a machine of its own";
    FT_Close(other);
}

TEST_F(WindowsSimTest, TheConsoleSeesTheSameMachineFromOneRunToTheNext) {
    const VelmoRun list = RunVelmo({"list"});
    EXPECT_EQ(list.text, "0  Velmo Virtual Controller  VV000001  simulator  " + m_endpoint +
                             "\n1  Velmo Virtual Controller  VV000002  simulator  " + m_endpoint + "\n");
    const VelmoRun written = RunVelmo({"exec", "-d", "1", "wr tgpos 20000 1"});
    ASSERT_EQ(written.status, 0u) << written.text;
    const VelmoRun read = RunVelmo({"exec", "-d", "1", "rd tgpos 1"});
    EXPECT_EQ(read.status, 0u);
    EXPECT_EQ(read.text, "rd tgpos 1  = 20000 (0x00004E20)\n");
    EXPECT_EQ(RunVelmo({"exec", "rd tgpos 1"}).text, "rd tgpos 1  = 0 (0x00000000)\n");
}

TEST_F(WindowsSimTest, SecondOpenIsRefusedUntilTheFirstCloses) {
    FT_HANDLE first = OpenBySerial("VV000001");
    FT_HANDLE second = nullptr;
    EXPECT_EQ(FT_Open(0, &second), FT_DEVICE_NOT_OPENED);
    OpenBySerial("VV000001", FT_DEVICE_NOT_OPENED);
    FT_HANDLE free = OpenBySerial("VV000002");
    EXPECT_EQ(WriteAndRead(free, 5), 5);
    FT_Close(free);
    EXPECT_EQ(WriteAndRead(first, 77), 77);
    EXPECT_EQ(FT_Close(first), FT_OK);
    ASSERT_EQ(FT_Open(0, &second), FT_OK);
    EXPECT_EQ(WriteAndRead(second, 78), 78);
    FT_Close(second);
}

TEST_F(WindowsSimTest, ADeadSimulatorFailsTheCallsAtOnce) {
    FT_HANDLE handle = OpenBySerial("VV000001");
    ASSERT_EQ(WriteAndRead(handle, 5), 5);
    m_sim.Kill();
    const auto start = Clock::now();
    uint8_t bytes[] = {0x46, 0x80, 0x00};
    DWORD done = 99;
    EXPECT_EQ(FT_Write(handle, bytes, sizeof bytes, &done), FT_IO_ERROR);
    EXPECT_EQ(done, 0u);
    EXPECT_EQ(FT_Read(handle, bytes, 2, &done), FT_IO_ERROR);
    EXPECT_NE(VELMO_WRParamStr(handle, "wr tgpos 1 0", 0), RC_OK);
    EXPECT_LT(Clock::now() - start, std::chrono::milliseconds(500));
    EXPECT_EQ(FT_Close(handle), FT_OK);
    // Its endpoint file is left behind, but nobody answers there.
    DWORD count = 99;
    EXPECT_EQ(FT_ListDevices(&count, nullptr, FT_LIST_NUMBER_ONLY), FT_OK);
    EXPECT_EQ(count, 0u);
    // The next simulator takes the file over.
    SimProcess next(m_endpoint);
    ASSERT_TRUE(next.Ready());
    FT_HANDLE again = OpenBySerial("VV000001");
    EXPECT_EQ(WriteAndRead(again, 12), 12);
    FT_Close(again);
}

TEST_F(WindowsSimTest, AHungSimulatorFailsTheCallWithinTheTimeOut) {
    FT_HANDLE handle = OpenBySerial("VV000001");
    m_sim.Suspend();
    const auto start = Clock::now();
    uint8_t bytes[] = {0x46, 0x80, 0x00};
    DWORD done = 0;
    EXPECT_EQ(FT_Write(handle, bytes, sizeof bytes, &done), FT_IO_ERROR);
    const auto waited = Clock::now() - start;
    EXPECT_GE(waited, std::chrono::milliseconds(sim::kReplyTimeoutMs - 50));
    EXPECT_LT(waited, std::chrono::milliseconds(sim::kReplyTimeoutMs + 1000));
    // The connection is given up: the next call fails at once.
    const auto again = Clock::now();
    EXPECT_EQ(FT_Read(handle, bytes, 1, &done), FT_IO_ERROR);
    EXPECT_LT(Clock::now() - again, std::chrono::milliseconds(100));
    m_sim.Resume();
    EXPECT_EQ(FT_Close(handle), FT_OK);
    FT_HANDLE reopened = OpenBySerial("VV000001");
    EXPECT_EQ(WriteAndRead(reopened, 6), 6) << "the simulator freed it when the connection ended";
    FT_Close(reopened);
}

TEST_F(WindowsSimTest, ASecondSimulatorOnTheSameEndpointIsRefused) {
    const VelmoRun second = RunVelmo({"sim", "--socket", m_endpoint});
    EXPECT_EQ(second.status, 2u);
    EXPECT_EQ(second.text, "velmo sim: " + m_endpoint + ": a simulator already runs there\n");
    const std::string other = m_folder.Path() + "\\not.endpoint";
    std::ofstream(other) << "a file of the user's";
    const VelmoRun refused = RunVelmo({"sim", "--socket", other});
    EXPECT_EQ(refused.status, 2u);
    EXPECT_EQ(refused.text, "velmo sim: " + other + ": exists and is not a simulator endpoint file\n");
    FT_HANDLE handle = OpenBySerial("VV000002");
    EXPECT_EQ(WriteAndRead(handle, 3), 3) << "the first one still serves";
    FT_Close(handle);
}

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

TEST_F(WindowsSimTest, TheEndpointFileHoldsThePortAndAFreshKey) {
    const sim::Endpoint endpoint = ReadEndpoint(m_endpoint);
    EXPECT_NE(endpoint.port, 0);
    EXPECT_NE(endpoint.key, sim::Endpoint{}.key);
    // A second simulator makes a key of its own.
    TempFolder other;
    const std::string path = other.Path() + "\\sim.endpoint";
    SimProcess second(path);
    ASSERT_TRUE(second.Ready());
    const sim::Endpoint secondEndpoint = ReadEndpoint(path);
    EXPECT_NE(secondEndpoint.key, endpoint.key);
    EXPECT_NE(secondEndpoint.port, endpoint.port);
}

TEST_F(WindowsSimTest, AConnectionWithoutTheKeyIsDroppedUnanswered) {
    const sim::Endpoint endpoint = ReadEndpoint(m_endpoint);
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

TEST_F(WindowsSimTest, AConnectionThatNeverProvesItselfLosesItsPlace) {
    const sim::Endpoint endpoint = ReadEndpoint(m_endpoint);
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

TEST_F(WindowsSimTest, AClientThatVanishesFreesItsController) {
    const sim::Endpoint endpoint = ReadEndpoint(m_endpoint);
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

// One exchange (the FIFO status word's read: 3 bytes out, 2 back) on each
// path; the figures go to the test's output.
std::vector<double> Exchanges(FT_HANDLE handle, int count) {
    std::vector<double> micros;
    for (int i = 0; i < count; ++i) {
        uint8_t request[] = {69, 136, 0};
        uint8_t reply[2];
        DWORD written = 0, read = 0;
        const auto start = Clock::now();
        EXPECT_EQ(FT_Write(handle, request, sizeof request, &written), FT_OK);
        EXPECT_EQ(FT_Read(handle, reply, sizeof reply, &read), FT_OK);
        micros.push_back(std::chrono::duration<double, std::micro>(Clock::now() - start).count());
        EXPECT_EQ(read, 2u);
    }
    std::sort(micros.begin(), micros.end());
    return micros;
}

TEST_F(WindowsSimTest, AnExchangeThroughTheSocketAgainstInProcess) {
    const vc::DeviceId local = vc::AddController({"Velmo Virtual Controller", "VL000001", 0x0201});
    FT_HANDLE inProcess = OpenBySerial("VL000001");
    FT_HANDLE simulated = OpenBySerial("VV000001");
    Exchanges(inProcess, 200);
    Exchanges(simulated, 200);
    for (const auto &[name, handle] : {std::pair{"in-process", inProcess}, {"loopback TCP", simulated}}) {
        const std::vector<double> m = Exchanges(handle, 2000);
        std::printf("%-12s median %8.2f us   p90 %8.2f us   p99 %8.2f us\n", name, m[m.size() / 2],
                    m[m.size() * 9 / 10], m[m.size() * 99 / 100]);
    }
    FT_Close(simulated);
    FT_Close(inProcess);
    vc::RemoveController(local);
}

// ------------------------------------------------------------ state file

TEST(WindowsSimState, FlashAndEepromAreKeptAcrossRestarts) {
    TempFolder folder;
    const std::string endpoint = folder.Path() + "\\sim.endpoint";
    const std::string state = folder.Path() + "\\machine.state";
    LookAt(endpoint);
    uint8_t page[256];
    for (int i = 0; i < 256; ++i) page[i] = uint8_t(i ^ 0x5A);
    for (int run = 0; run < 2; ++run) {  // the second stop saves over the file
        SimProcess sim(endpoint, {"--state", state});
        ASSERT_TRUE(sim.Ready()) << "run " << run;
        FT_HANDLE handle = OpenBySerial("VV000001");
        FT_PROGRAM_DATA record{};
        ASSERT_EQ(FT_EE_Read(handle, &record), FT_OK);
        if (run == 0) {
            ASSERT_EQ(VELMO_SetEEPROMBlock(handle, 0x1200, 0x1300, page), RC_OK);
            ASSERT_EQ(VELMO_EEPWaitForWrite(handle), RC_OK);
            std::strcpy(record.Description, "Bench fixture 7");
            ASSERT_EQ(FT_EE_Program(handle, &record), FT_OK);
        } else {
            EXPECT_STREQ(record.Description, "Bench fixture 7");
        }
        FT_Close(handle);
        ASSERT_EQ(sim.Stop(), 0) << "run " << run;
        EXPECT_EQ(GetFileAttributesA(endpoint.c_str()), INVALID_FILE_ATTRIBUTES) << "a stopped simulator removes it";
    }
    std::ifstream file(state, std::ios::binary);
    const std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    const size_t flashAt = 8 + 4 + 4 + sim::kRecordBytes + 4;
    ASSERT_EQ(bytes.size(), flashAt + vc::kFlashBytes);
    EXPECT_TRUE(std::equal(page, page + 256, bytes.begin() + std::ptrdiff_t(flashAt + 0x1200)));
    EXPECT_EQ(bytes[flashAt + 0x1300], 0xFF);
    LookAt("");
}

TEST(WindowsSimList, NoSimulatorListsNothing) {
    TempFolder folder;
    for (const std::string &endpoint : {folder.Path() + "\\none.endpoint", std::string()}) {
        LookAt(endpoint);
        DWORD count = 99;
        EXPECT_EQ(FT_ListDevices(&count, nullptr, FT_LIST_NUMBER_ONLY), FT_OK);
        EXPECT_EQ(count, 0u) << endpoint;
    }
}

}  // namespace
}  // namespace velmo::simtest
