// `velmo sim` as a device of its own, on both systems: each test starts a
// simulator on a private endpoint and reaches it through this process's
// FT_* functions, the library, or the console program. What only one
// system can do is in simulator_posix_test.cpp and windows/.
#include "library_calls.h"
#include "message_bytes.h"
#include "raw_client.h"
#include "sim/connection.h"
#include "sim/protocol.h"
#include "simulator_fixture.h"
#include "velmo_d2xx_record.h"
#include "velmo_virtual.h"
#include "velmodll.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <thread>

namespace velmo::simtest {
namespace {

using Clock = std::chrono::steady_clock;

// The error_code overload does not throw, so a path that cannot be looked up simply counts as
// absent.
bool Exists(const std::string &path) {
    std::error_code ignored;
    return std::filesystem::exists(path, ignored);
}

// ------------------------------------------------------------ one machine

TEST_F(SimulatorTest, StateCarriesFromOneConnectionToTheNext) {
    // The count starts at a value the simulator must overwrite: its two controllers make it 2.
    DWORD count = 0;
    ASSERT_EQ(FT_ListDevices(&count, nullptr, FT_LIST_NUMBER_ONLY), FT_OK);
    EXPECT_EQ(count, 2u);
    FT_HANDLE first = OpenBySerial("VV000002");
    EXPECT_EQ(WriteAndRead(first, 31415), 31415);
    ASSERT_EQ(FT_Close(first), FT_OK);
    // Nothing is written through this second handle before the read, so 31415 can only come from
    // state that outlived the first handle. The same read on VV000001 must then give 0, which
    // shows that the value was not shared between controllers.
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

// Here both clients are runs of the console program, so no state in this process can carry the
// value over. The write and the first read go to index 1; the last command has no -d and lands on
// device 0, which must still hold 0.
TEST_F(SimulatorTest, TheConsoleSeesTheSameMachineFromOneRunToTheNext) {
    EXPECT_EQ(RunVelmo({"list"}).text, Listed());
    const Output written = RunVelmo({"exec", "-d", "1", "wr tgpos 20000 1"});
    ASSERT_EQ(written.status, 0) << written.text;
    const Output read = RunVelmo({"exec", "-d", "1", "rd tgpos 1"});
    EXPECT_EQ(read.status, 0);
    EXPECT_EQ(read.text, "rd tgpos 1  = 20000 (0x00004E20)\n");
    EXPECT_EQ(RunVelmo({"exec", "rd tgpos 1"}).text, "rd tgpos 1  = 0 (0x00000000)\n");
}

TEST_F(SimulatorTest, AMoveStartedByOneClientProcessIsWatchedToItsEndByOthers) {
    // 20000 counts at 20000 counts/s: a move of about 1.2 s.
    Output started = RunVelmo({"exec", "wr tgpos 20000 1", "wr mov 1 1"});
    ASSERT_EQ(started.status, 0) << started.text;
    // This check depends on timing: the program has to start, connect and read before the move of
    // about 1.2 s is over, or proffin would no longer be 0.
    Output read = RunVelmo({"exec", "rd tgpos 1", "rd proffin 1"});
    EXPECT_EQ(read.text, "rd tgpos 1  = 20000 (0x00004E20)\nrd proffin 1  = 0 (0x0000)\n") << "still moving";
    // Ten seconds is a generous ceiling for the 1.2 s move. The loop condition stores each answer
    // in `watched`, so if the deadline passes, the check after the loop shows the last text that
    // was read. 65535 is the finished value, with all sixteen bits set.
    const auto deadline = Clock::now() + std::chrono::seconds(10);
    std::string watched;
    while ((watched = RunVelmo({"exec", "rd proffin 1"}).text) != "rd proffin 1  = 65535 (0xFFFF)\n" &&
           Clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    EXPECT_EQ(watched, "rd proffin 1  = 65535 (0xFFFF)\n");
    EXPECT_EQ(RunVelmo({"exec", "rd pos 1"}).text, "rd pos 1  = 20000 (0x00004E20)\n");
    // The second controller is a machine of its own.
    EXPECT_EQ(RunVelmo({"exec", "-d", "1", "rd tgpos 1"}).text, "rd tgpos 1  = 0 (0x00000000)\n");
}

// ------------------------------------------------------------ one owner

TEST_F(SimulatorTest, SecondOpenIsRefusedUntilTheFirstCloses) {
    // Index 0 and serial VV000001 name the same controller, so while `first` holds it both ways of
    // opening must be refused with the same status. The refusals must not disturb the holder
    // either, which is why `first` still exchanges a value before it closes.
    FT_HANDLE first = OpenBySerial("VV000001");
    FT_HANDLE second = nullptr;
    EXPECT_EQ(FT_Open(0, &second), FT_DEVICE_NOT_OPENED);
    OpenBySerial("VV000001", FT_DEVICE_NOT_OPENED);
    EXPECT_EQ(RunVelmo({"exec", "rd pos 0"}).status, 1) << "a device that cannot be opened";
    EXPECT_EQ(RunVelmo({"exec", "-d", "1", "rd pos 0"}).status, 0) << "the other controller is free";
    FT_HANDLE free = OpenBySerial("VV000002");
    EXPECT_EQ(WriteAndRead(free, 5), 5);
    FT_Close(free);
    EXPECT_EQ(WriteAndRead(first, 77), 77);
    EXPECT_EQ(FT_Close(first), FT_OK);
    // The open by index that failed above is repeated unchanged; the only difference is that the
    // first handle has been closed, so the close must have released the controller.
    ASSERT_EQ(FT_Open(0, &second), FT_OK);
    EXPECT_EQ(WriteAndRead(second, 78), 78);
    FT_Close(second);
}

// A controller that another client holds is marked in the list, and
// opening it says so rather than hinting at the USB access rules.
TEST_F(SimulatorTest, AControllerHeldByAnotherProgramIsInUse) {
    // The handle belongs to this test process and the list and exec commands run as others, so the
    // simulator has to report the holder across processes.
    FT_HANDLE held = OpenBySerial("VV000001");
    EXPECT_EQ(RunVelmo({"list"}).text, Listed(true));
    // The two messages differ in form: without -d the default device is written as a bare 0, while
    // an operand of -d is repeated in quotes as it was typed.
    const std::pair<std::vector<std::string>, std::string> cases[] = {
        {{"exec", "rd pos 0"}, "velmo: cannot open device 0: in use by another program\n"},
        {{"exec", "-d", "0", "rd pos 0"}, "velmo: cannot open device \"0\": in use by another program\n"},
    };
    for (const auto &[args, text] : cases) {
        const Output exec = RunVelmo(args);
        EXPECT_EQ(exec.status, 1) << text;
        EXPECT_EQ(exec.text, text);
        EXPECT_EQ(exec.text.find("udev"), std::string::npos) << exec.text;
    }
    FT_Close(held);
    EXPECT_EQ(RunVelmo({"list"}).text, Listed(false));
}

// The two threads use ranges that never meet, 0 to 199 and 100000 to 100199, so an answer
// delivered to the wrong controller's handle would be counted as wrong. Each thread touches only
// its own counter, and the counters are read after both joins, so no lock is needed.
TEST_F(SimulatorTest, TwoThreadsExchangeWithTwoControllersAtOnce) {
    FT_HANDLE handles[2] = {OpenBySerial("VV000001"), OpenBySerial("VV000002")};
    int wrong[2] = {0, 0};
    auto exchange = [&](int which) {
        for (int i = 0; i < 200; ++i)
            if (WriteAndRead(handles[which], which * 100000 + i) != which * 100000 + i) ++wrong[which];
    };
    std::thread first(exchange, 0), second(exchange, 1);
    first.join();
    second.join();
    EXPECT_EQ(wrong[0], 0);
    EXPECT_EQ(wrong[1], 0);
    for (FT_HANDLE h : handles) FT_Close(h);
}

// ------------------------------------------------------------ its places

// 64 clients that asked something keep their places; the 65th is answered
// at once with a List reply of status FT_INSUFFICIENT_RESOURCES and closed,
// and the console names the simulator as full.
TEST_F(SimulatorTest, AClientBeyondTheLimitIsToldTheSimulatorIsFull) {
    // The vector keeps the connections open; destroying an element is what gives its place back,
    // as the pop_back further down does.
    std::vector<std::unique_ptr<RawClient>> held;
    for (int i = 0; i < 64; ++i) {
        held.push_back(std::make_unique<RawClient>(m_socket));
        held.back()->Prove();
        held.back()->Send(Encoded(sim::Kind::List));
        // The size check waits for the answer before the next client connects, so each of the 64
        // is known to be served and the one that follows the loop is certainly the 65th.
        ASSERT_EQ(held.back()->Take(kGreetingBytes + 15).size(), kGreetingBytes + 15) << "client " << i << " is served";
    }
    RawClient extra(m_socket);
    extra.Prove();
    bool closed = false;
    // The first four bytes are a little-endian length of 10, which counts what follows: the kind
    // 0x81, the four-byte status 5 and five bytes of data. No greeting was taken beforehand and
    // none is expected, so this reply is all the refused client receives.
    EXPECT_EQ(extra.UntilClosed(closed), (std::vector<uint8_t>{10, 0, 0, 0, 0x81, 5, 0, 0, 0, 2, 0, 0, 0, 0}));
    EXPECT_TRUE(closed);

    // A full simulator is no failure for `list`, which exits with 0 and an empty list, but it is
    // one for `exec`, which needs a device and exits with 1.
    const Output list = RunVelmo({"list"});
    EXPECT_EQ(list.status, 0);
    EXPECT_EQ(list.text, "no devices\nvelmo: the simulator at " + m_socket + " is full\n");
    const Output exec = RunVelmo({"exec", "rd pos 0"});
    EXPECT_EQ(exec.status, 1);
    EXPECT_EQ(exec.text, "velmo: cannot open device 0: 6 RC_NOT_FOUND (no such device)\nvelmo: the simulator at " +
                             m_socket + " is full\n");

    held.pop_back();
    bool freed = false;
    // The simulator learns of the closed connection on its own time, so the list is retried up to
    // 100 times, 20 ms apart. VV000002 appears in the text only when the request was really
    // served, because the "full" message names no controller.
    for (int attempt = 0; attempt < 100 && !freed; ++attempt) {
        freed = RunVelmo({"list"}).text.find("VV000002") != std::string::npos;
        if (!freed) std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    EXPECT_TRUE(freed) << "a place that is given up serves the next client";
}

TEST_F(SimulatorTest, AClientThatVanishesMidRequestFreesItsController) {
    RawClient raw(m_socket);
    // Admitted, the controller opened, a write cut short: then it is gone.
    raw.Prove();
    raw.Send(Encoded(sim::Kind::Open, 0));
    // The reply to Open is the length prefix, one byte of kind and four of status. Waiting for it
    // here ensures that the controller is already taken when the next line expects a refusal;
    // otherwise the two opens would race.
    ASSERT_EQ(raw.Take(kGreetingBytes + sim::kLengthBytes + 5).size(), kGreetingBytes + sim::kLengthBytes + 5);
    OpenBySerial("VV000001", FT_DEVICE_NOT_OPENED);
    // The length announces 16 bytes but just two follow, so the simulator is still waiting for 14
    // more when the connection ends.
    raw.Send({0x10, 0, 0, 0, 5, 0x64});
    raw.Vanish();
    // The simulator notices the ended connection at its next poll.
    FT_HANDLE handle = nullptr;
    const auto deadline = Clock::now() + std::chrono::seconds(2);
    // The open is repeated because the release happens some time after the client has gone. The
    // handle is null until an open succeeds, so the assertion after the loop fails if the two
    // seconds run out.
    while (FT_OpenEx(const_cast<char *>("VV000001"), FT_OPEN_BY_SERIAL_NUMBER, &handle) != FT_OK &&
           Clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    ASSERT_NE(handle, nullptr);
    EXPECT_EQ(WriteAndRead(handle, 4321), 4321);
    FT_Close(handle);
}

// ------------------------------------------------------------ raw clients

// The whole replies at the front of `bytes`; the rest is left there.
std::vector<sim::Reply> Replies(std::vector<uint8_t> &bytes) {
    // Each pass decodes from the front and then erases the `used` bytes of that reply, so the next
    // one starts at position 0. The loop ends at the first bytes that are not a complete reply;
    // callers check that `bytes` is empty to prove that nothing else was sent.
    std::vector<sim::Reply> replies;
    sim::Reply reply;
    for (size_t used = 0; sim::DecodeReply(bytes, reply, used) == sim::Decoded::Complete;) {
        replies.push_back(reply);
        bytes.erase(bytes.begin(), bytes.begin() + std::ptrdiff_t(used));
    }
    return replies;
}

// Puts a little-endian length in front of a body. The length leaves out its own bytes: {2, 0, 0}
// becomes 3 0 0 0 2 0 0. The body is not checked, so a correctly framed message can carry contents
// the simulator must refuse.
std::vector<uint8_t> Framed(std::vector<uint8_t> body) {
    std::vector<uint8_t> bytes(sim::kLengthBytes + body.size());
    for (size_t i = 0; i < sim::kLengthBytes; ++i) bytes[i] = uint8_t(body.size() >> (8 * i));
    std::copy(body.begin(), body.end(), bytes.begin() + std::ptrdiff_t(sim::kLengthBytes));
    return bytes;
}

TEST_F(SimulatorTest, BadMessagesDropOnlyTheirOwnConnection) {
    struct Case {
        const char *name;
        std::vector<uint8_t> bytes;
        bool dropped;          // the server closes the connection
        size_t repliesBefore;  // whole replies sent first
    };
    const std::string text = "hello simulator\n";
    // Plain text fails as a length: "hell" read as little-endian is 0x6C6C6568, about 1.8 billion
    // bytes. In "open, then garbage" the Open is whole and is answered first, hence one reply, and
    // then 9 9 9 9 is read as a length of about 151 million. The last two cases are merely
    // incomplete, so the simulator has no reason to close until the client does.
    const Case cases[] = {
        {"text", std::vector<uint8_t>(text.begin(), text.end()), true, 0},
        {"zero length", {0, 0, 0, 0}, true, 0},
        {"oversized length", {0xFF, 0xFF, 0xFF, 0x7F, 5}, true, 0},
        {"unknown kind", Framed({0x33, 1, 2}), true, 0},
        {"a reply sent as a request", Framed({0x81, 0, 0, 0, 0}), true, 0},
        {"open with a short index", Framed({2, 0, 0}), true, 0},
        {"open, then garbage", Joined(Encoded(sim::Kind::Open, 1), {9, 9, 9, 9, 9}), true, 1},
        {"a write cut short, the client gone", {0x10, 0, 0, 0, 5, 0x64, 0x80}, false, 0},
        {"a length cut short, the client gone", {0x10, 0}, false, 0},
    };
    // This connection stays open through all the cases. Its exchange after each one shows that a
    // bad neighbour neither stops the simulator nor costs another client its controller.
    FT_HANDLE keeper = OpenBySerial("VV000001");
    int32_t value = 100;
    for (const Case &c : cases) {
        {
            // The inner block ends this client before the keeper is tested. For the two cut-short
            // cases that is the whole point: destroying `raw` is what makes the client go away in
            // the middle of a message.
            RawClient raw(m_socket, 2000);
            raw.Prove();
            ASSERT_EQ(raw.Take(kGreetingBytes).size(), kGreetingBytes) << c.name;
            raw.Send(c.bytes);
            if (c.dropped) {
                bool closed = false;
                std::vector<uint8_t> bytes = raw.UntilClosed(closed);
                EXPECT_TRUE(closed) << c.name;
                EXPECT_EQ(Replies(bytes).size(), c.repliesBefore) << c.name;
                EXPECT_TRUE(bytes.empty()) << c.name;
            }
        }
        // The value grows with each case, so an answer left over from the previous exchange would
        // not match.
        EXPECT_EQ(WriteAndRead(keeper, ++value), value) << "after " << c.name;
    }
    // The controller opened and dropped by "open, then garbage" is free.
    FT_HANDLE second = OpenBySerial("VV000002");
    EXPECT_EQ(WriteAndRead(second, 9), 9);
    FT_Close(second);
    FT_Close(keeper);
}

TEST_F(SimulatorTest, RequestsWithoutAnOpenControllerGetInvalidHandle) {
    RawClient raw(m_socket, 2000);
    raw.Prove();
    ASSERT_EQ(raw.Take(kGreetingBytes).size(), kGreetingBytes);
    // The three requests travel together and must be answered one by one in the same order. Index
    // 7 does not exist on a simulator of two controllers, so that Open fails and the Close after
    // it still finds nothing open.
    raw.Send(Joined(Joined(Encoded(sim::Kind::Read, 4), Encoded(sim::Kind::Open, 7)), Encoded(sim::Kind::Close)));
    // Ending the sending side tells the simulator that no more requests will come while replies
    // can still arrive. It closes once it has answered, which lets UntilClosed collect the
    // complete output.
    raw.EndSending();
    bool closed = false;
    std::vector<uint8_t> bytes = raw.UntilClosed(closed);
    const std::pair<sim::Kind, FT_STATUS> expected[] = {{sim::Kind::Read, FT_INVALID_HANDLE},
                                                        {sim::Kind::Open, FT_DEVICE_NOT_FOUND},
                                                        {sim::Kind::Close, FT_INVALID_HANDLE}};
    const std::vector<sim::Reply> replies = Replies(bytes);
    ASSERT_EQ(replies.size(), std::size(expected));
    for (size_t i = 0; i < replies.size(); ++i) {
        const auto &[kind, status] = expected[i];
        EXPECT_EQ(replies[i].kind, kind);
        EXPECT_EQ(replies[i].status, status) << int(kind);
        EXPECT_TRUE(replies[i].data.empty());
    }
    EXPECT_TRUE(bytes.empty());
}

// Connections that never ask anything are dropped, so they cannot hold the
// places of the clients that will.
TEST_F(SimulatorTest, ConnectionsThatNeverAskAreDropped) {
    std::vector<std::unique_ptr<RawClient>> idle;
    // 64 is the number of places, so these silent connections take up all of them. They neither
    // prove themselves nor send a request, and the `list` at the end can only succeed if at least
    // one has been dropped.
    for (int i = 0; i < 64; ++i) idle.push_back(std::make_unique<RawClient>(m_socket, 5000));
    bool closed = false;
    // The first connection made is the one waited for, as it has been idle the longest.
    idle.front()->UntilClosed(closed);
    EXPECT_TRUE(closed) << "dropped after its time-out";
    EXPECT_EQ(RunVelmo({"list"}).text, Listed(false));
}

// ------------------------------------------------------------ a simulator gone

TEST_F(SimulatorTest, ADeadSimulatorFailsTheCallsAtOnce) {
    FT_HANDLE handle = OpenBySerial("VV000001");
    ASSERT_EQ(WriteAndRead(handle, 5), 5);
    m_sim.Kill();
    const auto start = Clock::now();
    uint8_t bytes[] = {0x46, 0x80, 0x00};
    // The count starts at 99 so that the 0 checked below must have been written by the failing
    // call.
    DWORD done = 99;
    EXPECT_EQ(FT_Write(handle, bytes, sizeof bytes, &done), FT_IO_ERROR);
    EXPECT_EQ(done, 0u);
    EXPECT_EQ(FT_Read(handle, bytes, 2, &done), FT_IO_ERROR);
    EXPECT_NE(VELMO_WRParamStr(handle, "wr tgpos 1 0", 0), RC_OK);
    // One limit covers the write, the read and the library call together, so none of them may sit
    // waiting for a reply that cannot come.
    EXPECT_LT(Clock::now() - start, std::chrono::milliseconds(500));
    // Closing still succeeds with the simulator gone, so callers can release a handle in the usual
    // way after an I/O error.
    EXPECT_EQ(FT_Close(handle), FT_OK);
    // Its socket is left behind, but nobody answers there.
    DWORD count = 99;
    // An endpoint that nobody serves counts as zero devices, not as an error.
    EXPECT_EQ(FT_ListDevices(&count, nullptr, FT_LIST_NUMBER_ONLY), FT_OK);
    EXPECT_EQ(count, 0u);
}

TEST_F(SimulatorTest, TheSocketOfAKilledSimulatorIsTakenOver) {
    m_sim.Kill();
    ASSERT_TRUE(Exists(m_socket)) << "a killed simulator leaves its socket";
    // The path is still occupied when this simulator starts, so it has to tell an abandoned
    // endpoint from a live one; ASecondSimulatorOnTheSameSocketIsRefused covers the live case.
    Simulator next(m_socket);
    ASSERT_TRUE(next.Ready());
    FT_HANDLE handle = OpenBySerial("VV000001");
    EXPECT_EQ(WriteAndRead(handle, 12), 12);
    FT_Close(handle);
    EXPECT_EQ(next.Stop(), 0);
    EXPECT_FALSE(Exists(m_socket)) << "a simulator that stops removes its socket";
}

TEST_F(SimulatorTest, AHungSimulatorFailsTheCallWithinTheTimeOut) {
    FT_HANDLE handle = OpenBySerial("VV000001");
    // Unlike Kill, this leaves the connection open with nobody answering, so only the time-out can
    // end the call.
    m_sim.Hang();
    const auto start = Clock::now();
    uint8_t bytes[] = {0x46, 0x80, 0x00};
    DWORD done = 0;
    EXPECT_EQ(FT_Write(handle, bytes, sizeof bytes, &done), FT_IO_ERROR);
    const auto waited = Clock::now() - start;
    // The lower limit shows that the call really waited, with 50 ms of slack for timer rounding;
    // the upper one allows a second of delay on a busy machine.
    EXPECT_GE(waited, std::chrono::milliseconds(sim::kReplyTimeoutMs - 50));
    EXPECT_LT(waited, std::chrono::milliseconds(sim::kReplyTimeoutMs + 1000));
    // The connection is given up: the next call fails at once.
    const auto again = Clock::now();
    EXPECT_EQ(FT_Read(handle, bytes, 1, &done), FT_IO_ERROR);
    EXPECT_LT(Clock::now() - again, std::chrono::milliseconds(100));
    // The simulator has to run again before the reopen, since it can only notice the ended
    // connection and free the controller while it is running.
    m_sim.Resume();
    EXPECT_EQ(FT_Close(handle), FT_OK);
    FT_HANDLE reopened = OpenBySerial("VV000001");
    EXPECT_EQ(WriteAndRead(reopened, 6), 6) << "the simulator freed it when the connection ended";
    FT_Close(reopened);
}

// ------------------------------------------------------------ one per socket

TEST_F(SimulatorTest, ASecondSimulatorOnTheSameSocketIsRefused) {
    const Output second = RunVelmo({"sim", "--socket", m_socket});
    EXPECT_EQ(second.status, 2);
    EXPECT_EQ(second.text, "velmo sim: " + m_socket + ": a simulator already runs there\n");
    // A file of the user's in its place is left alone.
    const std::string other = m_folder.File("not.endpoint");
    // The stream is a temporary, so the file is flushed and closed at the end of this statement,
    // before the simulator looks at it.
    std::ofstream(other) << "a file of the user's";
#ifdef _WIN32
    const std::string notOne = "exists and is not a simulator endpoint file";
#else
    const std::string notOne = "exists and is not a socket";
#endif
    const Output refused = RunVelmo({"sim", "--socket", other});
    EXPECT_EQ(refused.status, 2);
    EXPECT_EQ(refused.text, "velmo sim: " + other + ": " + notOne + "\n");
    FT_HANDLE handle = OpenBySerial("VV000002");
    EXPECT_EQ(WriteAndRead(handle, 3), 3) << "the first one still serves";
    FT_Close(handle);
}

// ------------------------------------------------------------ state file

TEST(SimulatorState, FlashAndEepromAreKeptAcrossRestarts) {
    TempFolder folder;
    const std::string socket = folder.Endpoint();
    const std::string state = folder.File("machine.state");
    // This test has no fixture to choose the endpoint, so it must be set before the first FT_*
    // call. The same endpoint then serves all three simulators started here, one after the other.
    LookAt(socket);
    uint8_t page[256];
    // The XOR gives each of the 256 byte values exactly once, starting with 0x5A, so a shifted or
    // partly saved page cannot compare equal.
    for (int i = 0; i < 256; ++i) page[i] = uint8_t(i ^ 0x5A);
    {
        Simulator sim(socket, {"--state", state});
        ASSERT_TRUE(sim.Ready());
        FT_HANDLE handle = OpenBySerial("VV000001");
        // The end address is exclusive: 0x1200 to 0x1300 is 256 bytes, the size of `page`. The
        // check of the saved file below finds the byte at 0x1300 untouched.
        ASSERT_EQ(VELMO_SetEEPROMBlock(handle, 0x1200, 0x1300, page), RC_OK);
        ASSERT_EQ(VELMO_EEPWaitForWrite(handle), RC_OK);
        FT_PROGRAM_DATA record{};
        // The record is read first and changed in one field, so programming it back keeps the
        // others; the second run checks that the serial number survived.
        ASSERT_EQ(FT_EE_Read(handle, &record), FT_OK);
        std::strcpy(record.Description, "Bench fixture 7");
        ASSERT_EQ(FT_EE_Program(handle, &record), FT_OK);
        FT_Close(handle);
        char listed[FT_STRING_MAX] = "";
        // With FT_LIST_BY_INDEX the first argument is the index itself, here 0, and not a pointer
        // to it.
        ASSERT_EQ(FT_ListDevices(0, listed, FT_LIST_BY_INDEX | FT_OPEN_BY_DESCRIPTION), FT_OK);
        EXPECT_STREQ(listed, "Bench fixture 7") << "listed by its new name at once";
        // The simulator is stopped in the regular way rather than killed, and the next run starts
        // only after it has ended, so the state file is complete and no longer in use.
        ASSERT_EQ(sim.Stop(), 0);
        EXPECT_FALSE(Exists(socket)) << "a stopped simulator removes its socket";
    }
    {
        Simulator sim(socket, {"--state", state});
        ASSERT_TRUE(sim.Ready());
        char description[FT_STRING_MAX] = "";
        ASSERT_EQ(FT_ListDevices(0, description, FT_LIST_BY_INDEX | FT_OPEN_BY_DESCRIPTION), FT_OK);
        EXPECT_STREQ(description, "Bench fixture 7");
        FT_HANDLE handle = OpenBySerial("VV000001");
        FT_PROGRAM_DATA record{};
        ASSERT_EQ(FT_EE_Read(handle, &record), FT_OK);
        EXPECT_STREQ(record.Description, "Bench fixture 7");
        EXPECT_STREQ(record.SerialNumber, "VV000001");
        FT_Close(handle);
        ASSERT_EQ(sim.Stop(), 0);
        EXPECT_FALSE(Exists(socket)) << "a stopped simulator removes its socket";
    }
    // The second run loaded the image and saved it again.
    std::ifstream file(state, std::ios::binary);
    const std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    // The flash image comes last in the file, after the leading fields and the EEPROM record. A
    // simulator started without --controllers serves one controller, so there is one record and
    // one image, and the exact size is asserted before any offset into it is used.
    const size_t flashAt = 8 + 4 + 4 + sim::kRecordBytes + 4;
    ASSERT_EQ(bytes.size(), flashAt + vc::kFlashBytes);
    EXPECT_TRUE(std::equal(page, page + 256, bytes.begin() + std::ptrdiff_t(flashAt + 0x1200)));
    // The last byte before the page and the first one after it still read 0xFF, the erased value,
    // so the write did not spill over either end.
    EXPECT_EQ(bytes[flashAt + 0x11FF], 0xFF);
    EXPECT_EQ(bytes[flashAt + 0x1300], 0xFF);
    {
        // This run uses the same endpoint without the state file. The default name coming back
        // shows that the new one was restored from the file and not kept anywhere else.
        Simulator fresh(socket);
        ASSERT_TRUE(fresh.Ready());
        char description[FT_STRING_MAX] = "";
        ASSERT_EQ(FT_ListDevices(0, description, FT_LIST_BY_INDEX | FT_OPEN_BY_DESCRIPTION), FT_OK);
        EXPECT_STREQ(description, "Velmo Virtual Controller") << "without --state nothing is kept";
        EXPECT_EQ(fresh.Stop(), 0);
    }
    LookAt("");
}

TEST(SimulatorState, AFileThatIsNotAStateFileIsRefused) {
    TempFolder folder;
    const std::string state = folder.File("not.state");
    // The text begins with the same eight bytes as a real state file, so the simulator must check
    // more than that opening to refuse it.
    std::ofstream(state) << "VELMOSIM but not really";
    Output output = RunVelmo({"sim", "--socket", folder.Endpoint(), "--state", state});
    EXPECT_EQ(output.status, 2);
    EXPECT_EQ(output.text, "velmo sim: " + state + ": not a simulator state file\n");
}

// ------------------------------------------------------------ the list and its options

TEST(SimulatorOptions, BadOptionsAreRefused) {
    struct Case {
        std::vector<std::string> args;
        std::string message;
    };
    // 0 and 17 lie just outside the accepted range, and "2x" shows that a number with trailing
    // characters is not cut down to 2. Values are given both as a separate argument and after an
    // equals sign, since the two forms must be refused alike.
    const Case cases[] = {
        {{"--controllers", "0"}, "velmo sim: --controllers takes 1 to 16, not \"0\"\n"},
        {{"--controllers=17"}, "velmo sim: --controllers takes 1 to 16, not \"17\"\n"},
        {{"--controllers", "2x"}, "velmo sim: --controllers takes 1 to 16, not \"2x\"\n"},
        {{"--speed", "2"}, "velmo sim: unknown option --speed\n"},
        {{"--log"}, "velmo sim: --log needs a value\n"},
        {{"--state="}, "velmo sim: --state needs a file, not \"\"\n"},
        {{"extra"},
         "velmo sim: too many operands\nUsage: velmo sim [--controllers N] [--state FILE] [--socket PATH] "
         "[--log FILE.csv] [--bridge-timing]\n"},
    };
    for (const Case &c : cases) {
        std::vector<std::string> args{"sim"};
        args.insert(args.end(), c.args.begin(), c.args.end());
        const Output output = RunVelmo(args, {{"VELMO_SIM", "/nonexistent/sim.sock"}});
        // Status 2 marks a command line or start that was refused, as opposed to the 1 that `exec`
        // returns when a device cannot be opened.
        EXPECT_EQ(output.status, 2) << c.message;
        EXPECT_EQ(output.text, c.message + "Try `velmo sim --help`.\n");
    }
}

TEST(SimulatorList, ShowsTheSimulatorAndTheInProcessControllerOnlyWhenAskedFor) {
    TempFolder folder;
    const std::string socket = folder.Endpoint();
    const std::string simulated = "  simulator  " + socket + "\n";
    const std::string one = "0  Velmo Virtual Controller  VV000001  virtual  this process\n";
    const std::string two =
        "0  Velmo Virtual Controller  VV000001" + simulated + "1  Velmo Virtual Controller  VV000002" + simulated;
    struct Case {
        const char *name;
        bool simulator;
        Environment environment;
        std::string expected;
    };
    // Simulated controllers come first and the in-process one takes the next index, 2 here. Its
    // serial VV000001 then appears twice in the list, so index and serial need not pick the same
    // device.
    const Case cases[] = {
        {"nothing", false, {{"VELMO_SIM", socket}}, "no devices\n"},
        {"in-process asked for", false, {{"VELMO_SIM", socket}, {"VELMO_VIRTUAL", "1"}}, one},
        {"VELMO_VIRTUAL other than 1", false, {{"VELMO_SIM", socket}, {"VELMO_VIRTUAL", "yes"}}, "no devices\n"},
        {"simulator", true, {{"VELMO_SIM", socket}}, two},
        {"simulator, then in-process",
         true,
         {{"VELMO_SIM", socket}, {"VELMO_VIRTUAL", "1"}},
         two + "2  Velmo Virtual Controller  VV000001  virtual  this process\n"},
        {"simulator not looked for", true, {{"VELMO_SIM", ""}}, "no devices\n"},
    };
    for (const Case &c : cases) {
        // Declared outside the `if` so that the simulator is still alive while `list` runs. It is
        // destroyed at the end of each pass, which frees the endpoint for the next case.
        std::unique_ptr<Simulator> sim;
        if (c.simulator) sim = std::make_unique<Simulator>(socket, std::vector<std::string>{"--controllers=2"});
        const Output output = RunVelmo({"list"}, c.environment);
        EXPECT_EQ(output.status, 0) << c.name;
        EXPECT_EQ(output.text, c.expected) << c.name;
    }
}

TEST(SimulatorList, NoSimulatorListsNothing) {
    TempFolder folder;
    for (const std::string &endpoint : {folder.Endpoint(), std::string()}) {
        LookAt(endpoint);
        DWORD count = 99;
        EXPECT_EQ(FT_ListDevices(&count, nullptr, FT_LIST_NUMBER_ONLY), FT_OK);
        EXPECT_EQ(count, 0u) << endpoint;
    }
}

TEST(SimulatorList, AScriptForTheMachineFindsNoDeviceWithoutOne) {
    TempFolder folder;
    const Output output =
        RunVelmo({"exec", "-c", "1", "wr tgpos 10000 0", "wr mov 1 0"}, {{"VELMO_SIM", folder.File("none.sock")}});
    EXPECT_EQ(output.status, 1);
    // Neither of the two commands may be reported as done: a script must not mistake a missing
    // machine for a move that was started.
    EXPECT_EQ(output.text.find("ok"), std::string::npos) << output.text;
    EXPECT_NE(output.text.find("cannot open device"), std::string::npos) << output.text;
}

// ------------------------------------------------------------ same bytes

struct Traced {
    std::vector<d2xx::Transfer> transfers;
};

// The trace sink is a plain function, so the collecting object reaches it through the context
// pointer given to SetTraceSink.
void Collect(const d2xx::Transfer &t, void *context) { static_cast<Traced *>(context)->transfers.push_back(t); }

// The library's worked lines on one open device, every FT_* call traced.
std::vector<d2xx::Transfer> RunLines(const char *serial) {
    Traced traced;
    FT_HANDLE handle = OpenBySerial(serial);
    // Tracing starts after the open and ends before the close, so the two traces compare just the
    // traffic of the lines in between.
    d2xx::SetTraceSink(Collect, &traced);
    int32_t value[2] = {};
    EXPECT_EQ(VELMO_WRParamStr(handle, "wr tgpos 5000 1", 0), RC_OK);
    EXPECT_EQ(VELMO_RDParamStr(handle, "rd tgpos 1", value, 0), RC_OK);
    EXPECT_EQ(value[0], 5000);
    EXPECT_EQ(VELMO_WRParamStr(handle, "wr waitfilt ffffh", 0), RC_OK);
    EXPECT_EQ(VELMO_LDParamStr(handle, "LD tgvel 2 -100 1 3", 0), RC_OK);
    EXPECT_EQ(VELMO_RDParamStr(handle, "rd tsmod 3", value, 0), RC_OK);
    EXPECT_EQ(VELMO_WRParamStr(handle, "wr gear &pos 2", 1), RC_OK);
    EXPECT_EQ(VELMO_RDParamStr(handle, "rd gear 2", value, 1), RC_OK);
    EXPECT_EQ(VELMO_GetWordData(handle, 0, value), 0);
    // The sink must be removed before this function returns, because it points at the local
    // `traced`.
    d2xx::SetTraceSink(nullptr, nullptr);
    FT_Close(handle);
    return traced.transfers;
}

TEST_F(SimulatorTest, TheLibrarySendsAndGetsTheSameBytesAsInProcess) {
    // The local controller has a serial of its own, so opening by VL000001 cannot reach the
    // simulator, whose controllers are listed in this process as well.
    const vc::DeviceId local = vc::AddController({"Velmo Virtual Controller", "VL000001", 0x0201});
    const std::vector<d2xx::Transfer> inProcess = RunLines("VL000001");
    vc::RemoveController(local);
    const std::vector<d2xx::Transfer> simulated = RunLines("VV000001");
    // The loop indexes both traces by the same position, so unequal lengths have to stop the test
    // here.
    ASSERT_EQ(simulated.size(), inProcess.size());
    for (size_t i = 0; i < simulated.size(); ++i) {
        const d2xx::Transfer &s = simulated[i], &p = inProcess[i];
        EXPECT_EQ(s.call, p.call) << "call " << i;
        EXPECT_EQ(s.arg1, p.arg1) << "call " << i;
        EXPECT_EQ(s.done, p.done) << "call " << i;
        EXPECT_EQ(s.status, p.status) << "call " << i;
        EXPECT_EQ(s.out, p.out) << "call " << i << " " << d2xx::CallName(s.call);
        EXPECT_EQ(s.in, p.in) << "call " << i << " " << d2xx::CallName(s.call);
    }
    const std::vector<vc::Frame> frames = vc::DecodeFrames(simulated);
    ASSERT_EQ(frames.size(), vc::DecodeFrames(inProcess).size());
    // RunLines sends seven parameter lines, so fewer frames would mean that traffic was missed;
    // without this floor two equally empty traces would pass.
    EXPECT_GE(frames.size(), 7u);
    for (size_t i = 0; i < frames.size(); ++i)
        EXPECT_EQ(frames[i].words, vc::DecodeFrames(inProcess)[i].words) << "frame " << i;
}

}  // namespace
}  // namespace velmo::simtest
