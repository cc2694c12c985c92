// The send and reply reads under every device function: null handles, short
// and failed transfers, channel flags, and the transfer notifications.
#include "link_fixture.h"

#if !defined(_WIN32)
#include <cerrno>
#include <fcntl.h>
#include <unistd.h>
#endif

namespace velmo::test {
namespace {

// Every function that talks to the controller, called with a null handle:
// the result code it gives (stored or returned).
const struct {
    const char *name;
    // Gives the result code in one form for the whole table: functions that return a word or byte
    // store their code through a pointer, so their lambdas check the returned value themselves and
    // pass the stored code on.
    int32_t (*invoke)();
} kDeviceFunctions[] = {
    {"SetFIFOByteData", [] { return VELMO_SetFIFOByteData(nullptr, 300, 7); }},
    {"SetWordData", [] { return VELMO_SetWordData(nullptr, 1, 0); }},
    {"GetWordData",
     [] {
         int32_t rc = 0;
         // 0xFFFF is also a possible data word, so a caller can tell a failure only by the stored
         // code.
         EXPECT_EQ(VELMO_GetWordData(nullptr, 0, &rc), 0xFFFF);
         return rc;
     }},
    {"GetRom",
     [] {
         int32_t rc = 0;
         EXPECT_EQ(VELMO_GetRom(nullptr, 5, &rc), 0xFFFF);
         return rc;
     }},
    {"SetRom", [] { return VELMO_SetRom(nullptr, 5, 1); }},
    {"Reset", [] { return VELMO_Reset(nullptr); }},
    {"StartIFIFO", [] { return VELMO_StartIFIFO(nullptr); }},
    {"SetParam",
     [] {
         // A real variable and a valid access size leave the null handle as the reason for the
         // error.
         uint16_t v = 1;
         return VELMO_SetParam(nullptr, 0, 5, &v, ACCESS_16, 0);
     }},
    {"GetParam",
     [] {
         uint16_t v = 0;
         return VELMO_GetParam(nullptr, 0, 5, &v, ACCESS_16, 0);
     }},
    {"SetParamUser",
     [] {
         uint16_t v = 1;
         return VELMO_SetParamUser(nullptr, 0, 0, &v, ACCESS_16, 0);
     }},
    {"GetParamUser",
     [] {
         uint16_t v = 0;
         return VELMO_GetParamUser(nullptr, 0, 0, &v, ACCESS_16, 0);
     }},
    {"WaitForWSISSAME", [] { return VELMO_WaitForWSISSAME(nullptr, 0); }},
    {"WaitForRBFIFONotEmpty", [] { return VELMO_WaitForRBFIFONotEmpty(nullptr, 0); }},
    {"WaitForRBFIFOEmpty", [] { return VELMO_WaitForRBFIFOEmpty(nullptr, 0); }},
    {"WaitForCDFIFONotHalfFull", [] { return VELMO_WaitForCDFIFONotHalfFull(nullptr, 0); }},
    {"WaitForRBFIFOHalfFull", [] { return VELMO_WaitForRBFIFOHalfFull(nullptr, 0); }},
    {"SetEEPROMBlock",
     [] {
         // A full 256-byte page for the range 0 to 256, whose end is exclusive.
         const uint8_t page[256] = {};
         return VELMO_SetEEPROMBlock(nullptr, 0, 256, page);
     }},
    {"EraseChip", [] { return VELMO_EraseChip(nullptr); }},
    {"EEPWaitForWrite", [] { return VELMO_EEPWaitForWrite(nullptr); }},
    {"ReadID25",
     [] {
         int32_t rc = 0;
         // The failure value is one byte wide here, against 0xFFFF for the word reads.
         EXPECT_EQ(VELMO_ReadID25(nullptr, &rc), 0xFF);
         return rc;
     }},
};

TEST_F(LinkTest, NullHandleGivesDeviceErrorWithoutADriverCall) {
    for (const auto &f : kDeviceFunctions) {
        EXPECT_EQ(f.invoke(), RC_DEVICE_ERROR) << f.name;
        // Two logs are checked, since a driver call made with a null handle belongs to no device
        // and need not show up in the fixture's own log.
        EXPECT_TRUE(vc::GetStrayLog().empty()) << f.name;
        EXPECT_TRUE(Log().empty()) << f.name;
    }
}

TEST_F(LinkTest, ShortWriteIsATransferFailureAndSendsNoRead) {
    // The driver takes 4 of GetRom's 13 bytes. The read command sits at the end of that write, so
    // no reply can be expected and waiting for one would be pointless.
    vc::InjectShortWrite(m_id, 4, 1);
    int32_t rc = 0;
    EXPECT_EQ(VELMO_GetRom(m_handle, 5, &rc), 0xFFFF);
    EXPECT_EQ(rc, RC_TRANSFER_FAILED);
    EXPECT_EQ(Count(vc::Call::Write), 1);
    EXPECT_EQ(Count(vc::Call::Read), 0);
}

TEST_F(LinkTest, FailedSendOfAOneShotReadIssuesNoRead) {
    // The driver reports an error although it counts all bytes as written. The command may have
    // reached the controller, but a one-shot read still gives up before reading.
    vc::InjectStatus(m_id, vc::Call::Write, FT_IO_ERROR, 1, /*fullCount=*/true);
    int32_t rc = 0;
    EXPECT_EQ(VELMO_GetWordData(m_handle, 0, &rc), 0xFFFF);
    EXPECT_EQ(rc, RC_DEVICE_ERROR);
    EXPECT_EQ(Count(vc::Call::Read), 0);
}

// The byte count is judged before the driver status: a full count lets the status choose the code,
// while a short count gives RC_TRANSFER_FAILED whatever the status says.
TEST_F(LinkTest, WriteRefusedButCompleteInCountGivesTheDriversCode) {
    const struct {
        FT_STATUS status;
        int32_t code;
    } cases[] = {{FT_FAILED_TO_WRITE_DEVICE, RC_WRITE_FAILED},
                 {FT_DEVICE_NOT_OPENED_FOR_WRITE, RC_WRITE_FAILED},
                 {FT_IO_ERROR, RC_DEVICE_ERROR}};
    for (const auto &c : cases) {
        // Armed for one write, which the Reset below uses up, so the cases do not affect each
        // other.
        vc::InjectStatus(m_id, vc::Call::Write, c.status, 1, /*fullCount=*/true);
        EXPECT_EQ(VELMO_Reset(m_handle), c.code) << "driver status " << c.status;
    }
    // The same refusals moving no bytes are short writes.
    vc::InjectStatus(m_id, vc::Call::Write, FT_FAILED_TO_WRITE_DEVICE, 1);
    EXPECT_EQ(VELMO_Reset(m_handle), RC_TRANSFER_FAILED);
}

// Unlike a write, a read does not pass on the driver's status: a short count, a refusal and an
// error with a full count all end in RC_TRANSFER_FAILED and the value 0xFFFF.
TEST_F(LinkTest, FailedOrShortReplyIsATransferFailure) {
    const struct {
        const char *name;
        void (*arm)(vc::DeviceId);
    } cases[] = {
        {"one byte of two", [](vc::DeviceId id) { vc::InjectShortRead(id, 1, 1); }},
        {"driver says not opened",
         [](vc::DeviceId id) { vc::InjectStatus(id, vc::Call::Read, FT_DEVICE_NOT_OPENED, 1); }},
        {"driver error with a full count",
         [](vc::DeviceId id) { vc::InjectStatus(id, vc::Call::Read, FT_IO_ERROR, 1, true); }},
    };
    for (const auto &c : cases) {
        // Queues a real word, so that the injected fault and not an empty FIFO makes the read
        // fail.
        vc::PutStaleWords(m_id, 0, {0x1234});
        c.arm(m_id);
        int32_t rc = 0;
        EXPECT_EQ(VELMO_GetWordData(m_handle, 0, &rc), 0xFFFF) << c.name;
        EXPECT_EQ(rc, RC_TRANSFER_FAILED) << c.name;
        // Clears the fault and the controller state, so that the next case starts with just its
        // own word and fault.
        vc::ClearFaults(m_id);
        vc::ResetController(m_id);
    }
}

// The flag is cut to 8 bits and then tested for non-zero, not used as an index: 256 has a zero low
// byte and means channel 0, while 255, -1 and 0x101 mean channel 1.
TEST_F(LinkTest, ChannelFlagUsesItsLowestByte) {
    const struct {
        int channel;
        // The FIFO address expected in the write command: 128 for channel 0, 132 for channel 1.
        uint16_t address;
    } cases[] = {{0, 128}, {1, 132}, {255, 132}, {-1, 132}, {256, 128}, {0x101, 132}};
    for (const auto &c : cases) {
        vc::ClearLog(m_id);
        ASSERT_EQ(VELMO_SetWordData(m_handle, 0x1234, c.channel), RC_OK);
        EXPECT_EQ(Writes(), std::vector<Bytes>{WordWrites(c.address, {0x1234})}) << "channel flag " << c.channel;
    }
}

#if !defined(_WIN32)
// A pipe whose write end is the notification target. (Windows posts window
// messages instead: tests/windows/notify_window_test.cpp.)
class NotifyTest : public LinkTest {
protected:
    void SetUp() override {
        LinkTest::SetUp();
        ASSERT_EQ(pipe(m_fds), 0);
        EXPECT_EQ(VELMO_SethWnd(VELMO_NOTIFY_FD(m_fds[1])), 1);
        // Notes() reads until the pipe is empty; with a blocking read end its last read would
        // hang.
        fcntl(m_fds[0], F_SETFL, fcntl(m_fds[0], F_GETFL) | O_NONBLOCK);
    }
    void TearDown() override {
        // The base fixture goes first, so that a transfer it may still make finds the pipe open.
        LinkTest::TearDown();
        close(m_fds[0]);
        close(m_fds[1]);
    }

    struct Note {
        // Bytes moved, and 256 for sent or 512 for received.
        uint32_t count, direction;
        bool operator==(const Note &) const = default;
    };
    // Drains the pipe, so each call returns just the notes posted since the call before. An empty
    // pipe makes read return -1, which ends the loop.
    std::vector<Note> Notes() {
        std::vector<Note> notes;
        VELMO_NOTIFY_RECORD record;
        while (read(m_fds[0], &record, sizeof record) == static_cast<ssize_t>(sizeof record)) {
            EXPECT_EQ(record.message, 1034u);
            notes.push_back({record.count, record.direction});
        }
        return notes;
    }

    // If pipe() fails in SetUp, TearDown still runs, and closing -1 does no harm.
    int m_fds[2] = {-1, -1};
};

TEST_F(NotifyTest, EachCompletedTransferIsPostedWithCountAndDirection) {
    uint16_t value = 1000;
    ASSERT_EQ(VELMO_SetParam(m_handle, 2, 5, &value, ACCESS_16, 0), RC_OK);
    // CD status read, the 15-byte frame, WS status read.
    EXPECT_EQ(Notes(), (std::vector<Note>{{3, 256}, {2, 512}, {15, 256}, {3, 256}, {2, 512}}));

    int32_t rc = 0;
    VELMO_GetRom(m_handle, 5, &rc);
    ASSERT_EQ(rc, RC_OK);
    EXPECT_EQ(Notes(), (std::vector<Note>{{13, 256}, {2, 512}}));

    // A 32-bit reply: its value as one 4-byte read, then the checksum word.
    int32_t wide = 0;
    ASSERT_EQ(VELMO_GetParam(m_handle, 0, 30, &wide, ACCESS_32, 0), RC_OK);
    const std::vector<Note> notes = Notes();
    // Guards the iterator arithmetic below. Only the last four notes are compared, which leaves
    // the number of transfers before the reply open.
    ASSERT_GE(notes.size(), 4u);
    EXPECT_EQ(std::vector<Note>(notes.end() - 4, notes.end()),
              (std::vector<Note>{{3, 256}, {4, 512}, {3, 256}, {2, 512}}));
}

TEST_F(NotifyTest, FailedTransfersAndNullHandlesPostNothing) {
    // The three calls fail at different points: a write cut to 4 of 5 bytes, a null handle that
    // never reaches the driver, and a reply cut to 1 of 2 bytes after its command went out.
    vc::InjectShortWrite(m_id, 4, 1);
    EXPECT_EQ(VELMO_StartIFIFO(m_handle), RC_TRANSFER_FAILED);
    EXPECT_EQ(VELMO_StartIFIFO(nullptr), RC_DEVICE_ERROR);
    vc::InjectShortRead(m_id, 1, 1);
    int32_t rc = 0;
    VELMO_GetWordData(m_handle, 0, &rc);
    ASSERT_EQ(rc, RC_TRANSFER_FAILED);
    // Only the read command of the last call went out whole.
    EXPECT_EQ(Notes(), (std::vector<Note>{{3, 256}}));
}

TEST_F(NotifyTest, FrameTakenFourBytesOfFifteenIsNotPosted) {
    vc::InjectShortWrite(m_id, 4, vc::kForever);  // the 3-byte status reads pass whole
    uint16_t value = 1000;
    EXPECT_EQ(VELMO_SetParam(m_handle, 2, 5, &value, ACCESS_16, 0), RC_TRANSFER_FAILED);
    const std::vector<vc::Transfer> writes = vc::Writes(Log());
    // Two writes, the status read command and the frame, show that a frame cut short is not sent
    // again, even though the fault stays armed.
    ASSERT_EQ(writes.size(), 2u);
    EXPECT_EQ(writes[1].arg1, 15u);
    EXPECT_EQ(writes[1].done, 4u);
    // Only the CD status read before the frame.
    EXPECT_EQ(Notes(), (std::vector<Note>{{3, 256}, {2, 512}}));
}

// Posting follows the byte count, not the result: all 4 bytes were counted as sent, so the note
// appears although the call returns RC_WRITE_FAILED.
TEST_F(NotifyTest, RefusedWriteCompleteInCountIsPosted) {
    vc::InjectStatus(m_id, vc::Call::Write, FT_FAILED_TO_WRITE_DEVICE, 1, true);
    EXPECT_EQ(VELMO_Reset(m_handle), RC_WRITE_FAILED);
    EXPECT_EQ(Notes(), (std::vector<Note>{{4, 256}}));
}

TEST_F(NotifyTest, NullTargetSwitchesNotificationsOff) {
    // Clearing the target returns 1, just as setting one does in SetUp.
    EXPECT_EQ(VELMO_SethWnd(nullptr), 1);
    EXPECT_EQ(VELMO_Reset(m_handle), RC_OK);
    EXPECT_TRUE(Notes().empty());
}

TEST_F(NotifyTest, FullPipeDropsRecordsWithoutBlocking) {
    // Fill the pipe; the library made the write end non-blocking (checked
    // first, so that a regression fails here rather than hangs below).
    ASSERT_NE(fcntl(m_fds[1], F_GETFL) & O_NONBLOCK, 0);
    const char filler[512] = {};
    while (write(m_fds[1], filler, sizeof filler) > 0) {}
    // A 512-byte write fails once less room than that is left, so single bytes fill the rest.
    while (write(m_fds[1], filler, 1) > 0) {}
    // Shows that the loops ended on a full pipe and not on another error.
    ASSERT_EQ(errno, EAGAIN);
    uint16_t value = 7;
    // A lost record must not change the result of the transfer, so the parameter still arrives.
    EXPECT_EQ(VELMO_SetParam(m_handle, 0, 5, &value, ACCESS_16, 0), RC_OK);
    EXPECT_EQ(vc::GetParam(m_id, 0, 5), 7);
}

TEST_F(NotifyTest, ClosedReaderRaisesNoSignal) {
    // Writing to a pipe without a reader raises SIGPIPE, which by default ends the process;
    // reaching the next check shows that this did not happen.
    close(m_fds[0]);
    EXPECT_EQ(VELMO_Reset(m_handle), RC_OK);
    // TearDown closes this descriptor again, so it needs an open one in its place.
    m_fds[0] = open("/dev/null", O_RDONLY);  // for TearDown
}
#endif

}  // namespace
}  // namespace velmo::test
