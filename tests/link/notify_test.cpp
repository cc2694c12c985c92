// Transfer notifications: message 1034 to the target set with
// VELMO_SethWnd, with the byte count and 256 (sent) or 512 (received), after
// every completed transfer and after nothing else. One body for both
// systems; notify_target_*.cpp is where the notes arrive.
#include "notify_fixture.h"

namespace velmo::test {

void NotifyTest::SetUp() {
    LinkTest::SetUp();
    ASSERT_NE(m_target.Handle(), nullptr);
    EXPECT_EQ(VELMO_SethWnd(m_target.Handle()), 1);
}

namespace {

TEST_F(NotifyTest, EachCompletedTransferIsPostedWithCountAndDirection) {
    uint16_t value = 1000;
    ASSERT_EQ(VELMO_SetParam(m_handle, 2, 5, &value, ACCESS_16, 0), RC_OK);
    // CD status read, the 15-byte frame, WS status read.
    EXPECT_EQ(m_target.Notes(), (std::vector<Note>{{3, 256}, {2, 512}, {15, 256}, {3, 256}, {2, 512}}));

    int32_t rc = 0;
    VELMO_GetRom(m_handle, 5, &rc);
    ASSERT_EQ(rc, RC_OK);
    EXPECT_EQ(m_target.Notes(), (std::vector<Note>{{13, 256}, {2, 512}}));

    // A 32-bit reply: its value as one 4-byte read, then the checksum word.
    int32_t wide = 0;
    ASSERT_EQ(VELMO_GetParam(m_handle, 0, 30, &wide, ACCESS_32, 0), RC_OK);
    const std::vector<Note> notes = m_target.Notes();
    ASSERT_GE(notes.size(), 4u);
    EXPECT_EQ(std::vector<Note>(notes.end() - 4, notes.end()),
              (std::vector<Note>{{3, 256}, {4, 512}, {3, 256}, {2, 512}}));
}

TEST_F(NotifyTest, FailedTransfersAndNullHandlesPostNothing) {
    vc::InjectShortWrite(m_id, 4, 1);
    EXPECT_EQ(VELMO_StartIFIFO(m_handle), RC_TRANSFER_FAILED);
    EXPECT_EQ(VELMO_StartIFIFO(nullptr), RC_DEVICE_ERROR);
    vc::InjectShortRead(m_id, 1, 1);
    int32_t rc = 0;
    VELMO_GetWordData(m_handle, 0, &rc);
    ASSERT_EQ(rc, RC_TRANSFER_FAILED);
    // Only the read command of the last call went out whole.
    EXPECT_EQ(m_target.Notes(), (std::vector<Note>{{3, 256}}));
}

TEST_F(NotifyTest, FrameTakenFourBytesOfFifteenIsNotPosted) {
    vc::InjectShortWrite(m_id, 4, vc::kForever);  // the 3-byte status reads pass whole
    uint16_t value = 1000;
    EXPECT_EQ(VELMO_SetParam(m_handle, 2, 5, &value, ACCESS_16, 0), RC_TRANSFER_FAILED);
    const std::vector<vc::Transfer> writes = vc::Writes(Log());
    ASSERT_EQ(writes.size(), 2u);
    EXPECT_EQ(writes[1].arg1, 15u);
    EXPECT_EQ(writes[1].done, 4u);
    // Only the CD status read before the frame.
    EXPECT_EQ(m_target.Notes(), (std::vector<Note>{{3, 256}, {2, 512}}));
}

TEST_F(NotifyTest, RefusedWriteCompleteInCountIsPosted) {
    vc::InjectStatus(m_id, vc::Call::Write, FT_FAILED_TO_WRITE_DEVICE, 1, true);
    EXPECT_EQ(VELMO_Reset(m_handle), RC_WRITE_FAILED);
    EXPECT_EQ(m_target.Notes(), (std::vector<Note>{{4, 256}}));
}

TEST_F(NotifyTest, NullTargetSwitchesNotificationsOff) {
    EXPECT_EQ(VELMO_SethWnd(nullptr), 1);
    EXPECT_EQ(VELMO_Reset(m_handle), RC_OK);
    EXPECT_TRUE(m_target.Notes().empty());
}

}  // namespace
}  // namespace velmo::test
