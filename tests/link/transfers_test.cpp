// The send and reply reads under every device function: null handles, short
// and failed transfers, channel flags. The transfer notifications:
// notify_test.cpp.
#include "link_fixture.h"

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

TEST_F(LinkTest, ChannelFlagUsesItsLowestByte) {
    const struct {
        int channel;
        uint16_t address;
    } cases[] = {{0, 128}, {1, 132}, {255, 132}, {-1, 132}, {256, 128}, {0x101, 132}};
    for (const auto &c : cases) {
        vc::ClearLog(m_id);
        ASSERT_EQ(VELMO_SetWordData(m_handle, 0x1234, c.channel), RC_OK);
        EXPECT_EQ(Writes(), std::vector<Bytes>{WordWrites(c.address, {0x1234})}) << "channel flag " << c.channel;
    }
}

}  // namespace
}  // namespace velmo::test
