// Every fault of the control API, seen through FT_* calls.
#include "d2xx_fixture.h"

namespace d2xx_test {
namespace {

namespace vc = velmo::vc;

class FaultsTest : public D2xxTest {
protected:
    FT_STATUS RawWrite(const Bytes &bytes, DWORD &done) {
        return FT_Write(m_handle, const_cast<uint8_t *>(bytes.data()), DWORD(bytes.size()), &done);
    }
};

TEST_F(FaultsTest, InjectedStatusAnswersTheNextCallsOfItsKind) {
    vc::InjectStatus(m_id, vc::Call::Write, FT_IO_ERROR, 2);
    const Bytes frame = FrameBytes(kChannel0, {0x8000 + 360, 5});
    DWORD done = 99;
    EXPECT_EQ(RawWrite(frame, done), FT_IO_ERROR);
    EXPECT_EQ(done, 0u);
    EXPECT_EQ(RawWrite(frame, done), FT_IO_ERROR);
    EXPECT_EQ(vc::GetParam(m_id, 0, 360), 0) << "no byte moved";
    EXPECT_EQ(RawWrite(frame, done), FT_OK);
    EXPECT_EQ(vc::GetParam(m_id, 0, 360), 5);
    const auto log = vc::GetLog(m_id);
    ASSERT_EQ(log.size(), 3u);
    EXPECT_EQ(log[0].status, FT_IO_ERROR);
    EXPECT_TRUE(log[0].out.empty());
}

TEST_F(FaultsTest, FullCountStatusMovesTheBytesAndReportsThemAll) {
    vc::InjectStatus(m_id, vc::Call::Write, FT_FAILED_TO_WRITE_DEVICE, 1, true);
    DWORD done = 0;
    EXPECT_EQ(RawWrite(FrameBytes(kChannel0, {0x8000 + 360, 5}), done), FT_FAILED_TO_WRITE_DEVICE);
    EXPECT_EQ(done, 15u);
    EXPECT_EQ(vc::GetParam(m_id, 0, 360), 5);

    Send(ReadByte(kFifoStatus));
    vc::InjectStatus(m_id, vc::Call::Read, FT_DEVICE_NOT_OPENED, 1, true);
    uint8_t in[2] = {0xEE, 0xEE};
    EXPECT_EQ(FT_Read(m_handle, in, 2, &done), FT_DEVICE_NOT_OPENED);
    EXPECT_EQ(done, 2u);
    EXPECT_EQ(in[0], 0x00);
}

TEST_F(FaultsTest, InjectedStatusOnEveryOtherCall) {
    const struct {
        vc::Call call;
        FT_STATUS status;
    } cases[] = {
        {vc::Call::Purge, FT_IO_ERROR},
        {vc::Call::SetTimeouts, FT_IO_ERROR},
        {vc::Call::ResetDevice, FT_OTHER_ERROR},
        {vc::Call::EeRead, FT_EEPROM_READ_FAILED},
        {vc::Call::EeProgram, FT_EEPROM_WRITE_FAILED},
        {vc::Call::Close, FT_IO_ERROR},
        {vc::Call::Read, FT_DEVICE_NOT_OPENED},
    };
    FT_PROGRAM_DATA data{};
    ASSERT_EQ(FT_EE_Read(m_handle, &data), FT_OK);
    for (const auto &c : cases) {
        vc::InjectStatus(m_id, c.call, c.status, 1);
        uint8_t b[1];
        DWORD done = 0;
        FT_STATUS s = FT_OK;
        switch (c.call) {
        case vc::Call::Purge: s = FT_Purge(m_handle, 3); break;
        case vc::Call::SetTimeouts: s = FT_SetTimeouts(m_handle, 1, 1); break;
        case vc::Call::ResetDevice: s = FT_ResetDevice(m_handle); break;
        case vc::Call::EeRead: s = FT_EE_Read(m_handle, &data); break;
        case vc::Call::EeProgram: s = FT_EE_Program(m_handle, &data); break;
        case vc::Call::Close: s = FT_Close(m_handle); break;
        case vc::Call::Read: s = FT_Read(m_handle, b, 1, &done); break;
        default: break;
        }
        EXPECT_EQ(s, c.status) << vc::CallName(c.call);
    }
    // The failed close left the handle open.
    EXPECT_EQ(FT_Close(m_handle), FT_OK);
}

TEST_F(FaultsTest, OpenAndListFaults) {
    ASSERT_EQ(FT_Close(m_handle), FT_OK);
    vc::InjectStatus(m_id, vc::Call::Open, FT_DEVICE_NOT_OPENED, 1);
    vc::InjectStatus(m_id, vc::Call::OpenEx, FT_DEVICE_NOT_FOUND, 1);
    vc::InjectStatus(m_id, vc::Call::ListDevices, FT_DEVICE_LIST_NOT_READY, 1);
    char description[] = "Velmo Virtual Controller";
    EXPECT_EQ(FT_Open(0, &m_handle), FT_DEVICE_NOT_OPENED);
    EXPECT_EQ(FT_OpenEx(description, FT_OPEN_BY_DESCRIPTION, &m_handle), FT_DEVICE_NOT_FOUND);
    DWORD n = 0;
    EXPECT_EQ(FT_ListDevices(&n, nullptr, FT_LIST_NUMBER_ONLY), FT_DEVICE_LIST_NOT_READY);
    EXPECT_EQ(FT_ListDevices(&n, nullptr, FT_LIST_NUMBER_ONLY), FT_OK);
    EXPECT_EQ(FT_Open(0, &m_handle), FT_OK);
    const auto log = vc::GetLog(m_id);
    ASSERT_EQ(log.size(), 5u);  // the close, then the calls above
    EXPECT_EQ(log[1].call, vc::Call::Open);
    EXPECT_EQ(log[1].status, FT_DEVICE_NOT_OPENED);
    EXPECT_EQ(log[2].status, FT_DEVICE_NOT_FOUND);
    EXPECT_EQ(log[3].call, vc::Call::ListDevices);
    EXPECT_EQ(log[4].handle, m_handle);
}

TEST_F(FaultsTest, ShortWriteDeliversOnlyTheTakenBytes) {
    vc::InjectShortWrite(m_id, 4, 1);
    DWORD done = 0;
    EXPECT_EQ(RawWrite(FrameBytes(kChannel0, {0x8000 + 360, 5}), done), FT_OK);
    EXPECT_EQ(done, 4u);
    EXPECT_EQ(vc::GetLog(m_id).back().out.size(), 4u);
    EXPECT_EQ(vc::GetProtocolErrors(m_id).truncatedCommand, 1u);
    EXPECT_EQ(vc::CdFifoWords(m_id, 0), 0);
    Send(FrameBytes(kChannel0, {0x8000 + 360, 5}));
    EXPECT_EQ(vc::GetParam(m_id, 0, 360), 5);
}

TEST_F(FaultsTest, ShortReadLeavesTheRestQueued) {
    vc::InjectShortRead(m_id, 1, 1);
    Send(ReadWord(kFifoStatus));
    EXPECT_EQ(Receive(2), (Bytes{0x00}));
    EXPECT_EQ(Receive(2), (Bytes{0x0A}));
}

TEST_F(FaultsTest, StuckWsFlagShowsForItsReadsOnItsChannel) {
    vc::StickWsFlag(m_id, 1, 2);
    EXPECT_EQ(WsStatus(), 0x0001);
    EXPECT_EQ(WsStatus(), 0x0001);
    EXPECT_EQ(WsStatus(), 0);
    vc::StickWsFlag(m_id, 0, vc::kForever);
    for (int i = 0; i < 50; ++i) ASSERT_EQ(WsStatus(), 0x0002);
    vc::StickWsFlag(m_id, 0, 0);
    EXPECT_EQ(WsStatus(), 0);
}

TEST_F(FaultsTest, StuckCdHalfFullShowsForItsReads) {
    vc::StickCdHalfFull(m_id, 0, 1);
    vc::StickCdHalfFull(m_id, 1, 2);
    EXPECT_EQ(FifoStatus(), 0x0A00 | 0x4000 | 0x1000);
    EXPECT_EQ(FifoStatus(), 0x0A00 | 0x1000);
    EXPECT_EQ(FifoStatus(), 0x0A00);
}

TEST_F(FaultsTest, DroppedReplyAndCorruptChecksum) {
    vc::SetParam(m_id, 0, 360, 10);
    vc::DropReplies(m_id, 1);
    Send(FrameBytes(kChannel0, {0x0000 + 360}));
    EXPECT_EQ(WsStatus(), 0) << "accepted";
    EXPECT_EQ(vc::RbFifoWords(m_id, 0), 0);
    vc::CorruptReplyChecksum(m_id, 1);
    Send(FrameBytes(kChannel0, {0x0000 + 360}));
    Send(FrameBytes(kChannel0, {0x0000 + 360}));
    Bytes reads;
    for (int i = 0; i < 4; ++i) Append(reads, ReadWord(kChannel0));
    Send(reads);
    EXPECT_EQ(Receive(8), (Bytes{10, 0, 0x73, 0x01, 10, 0, 0x72, 0x01}));
}

TEST_F(FaultsTest, StaleWordsAndAnRbFifoThatNeverShowsEmpty) {
    vc::PutStaleWords(m_id, 1, {1, 2});
    EXPECT_EQ(FifoStatus(), 0x0800);
    Send(ReadDword(kChannel1));
    EXPECT_EQ(Receive(4), (Bytes{1, 0, 2, 0}));
    vc::RbEmptyNeverSet(m_id, 0, 1);
    EXPECT_EQ(FifoStatus(), 0x0200);
    EXPECT_EQ(FifoStatus(), 0x0A00);
}

TEST_F(FaultsTest, FlashBusyAddsToTheChipsOwnBusyTime) {
    vc::FlashBusy(m_id, 3);
    Bytes status;
    Append(status, WriteByte(kFlashSelect, 0));
    Append(status, WriteByte(kFlashData, 0x05));
    Append(status, WriteByte(kFlashData, 0));
    Append(status, ReadByte(kFlashData));
    Append(status, WriteByte(kFlashSelect, 1));
    for (int i = 0; i < 4; ++i) Send(status);
    EXPECT_EQ(Receive(4), (Bytes{1, 1, 1, 0}));
}

TEST_F(FaultsTest, ClearFaultsDisarmsEverything) {
    vc::InjectStatus(m_id, vc::Call::Write, FT_IO_ERROR, vc::kForever);
    vc::InjectShortRead(m_id, 0, vc::kForever);
    vc::StickWsFlag(m_id, 0, vc::kForever);
    vc::StickCdHalfFull(m_id, 1, vc::kForever);
    vc::DropReplies(m_id, vc::kForever);
    vc::FlashBusy(m_id, vc::kForever);
    vc::ClearFaults(m_id);
    EXPECT_EQ(FifoStatus(), 0x0A00);
    EXPECT_EQ(WsStatus(), 0);
    Send(FrameBytes(kChannel0, {0x0000 + 360}));
    EXPECT_EQ(vc::RbFifoWords(m_id, 0), 2);
}

TEST_F(FaultsTest, ArmingAgainReplacesTheEarlierSetting) {
    vc::StickWsFlag(m_id, 0, vc::kForever);
    vc::StickWsFlag(m_id, 0, 1);
    EXPECT_EQ(WsStatus(), 0x0002);
    EXPECT_EQ(WsStatus(), 0);
}

}  // namespace
}  // namespace d2xx_test
