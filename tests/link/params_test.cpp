// Parameter writes and reads by address: the exchanges of an access, the
// resends, the checksum rules, value layouts and the user area.
#include "link_fixture.h"

#include <climits>

namespace velmo::test {
namespace {

// Checks parameter access by address against a virtual controller whose log shows what the library
// sent. A write purges, polls until the CD FIFO has room, sends its frame and polls the frame
// status; a read also drains the RB FIFO before its request and waits there for the reply. The
// fault tests set up a fault, make a call and count the logged commands, which pins down polls and
// resends as well as the result. Counts run over the whole log, so a test clears it before a
// further call that it counts on its own.
const Bytes kWrite1000Frame{101, 128, 0, 5, 136, 101, 128, 0, 232, 3, 101, 128, 0, 237, 139};

TEST_F(LinkTest, IdleWriteIsPurgeCdStatusFrameWsStatus) {
    uint16_t value = 1000;
    ASSERT_EQ(VELMO_SetParam(m_handle, 2, 5, &value, ACCESS_16, 0), RC_OK);
    const std::vector<vc::Transfer> log = Log();
    ASSERT_FALSE(log.empty());
    EXPECT_EQ(log[0].call, vc::Call::Purge);
    EXPECT_EQ(log[0].arg1, FT_PURGE_RX | FT_PURGE_TX);
    // The frame is three word writes, low byte first: header 0x8000 + 2 * 1024 + 5 = 0x8805 (5,
    // 136), data 1000 = 0x03E8 (232, 3) and checksum 0x8805 + 0x03E8 = 0x8BED (237, 139).
    EXPECT_EQ(Writes(), (std::vector<Bytes>{kFifoStatusRead, kWrite1000Frame, kFrameStatusRead}));
    // Only the two status commands are answered; the frame brings nothing back to read.
    EXPECT_EQ(Count(vc::Call::Read), 2);
    EXPECT_EQ(vc::GetParam(m_id, 2, 5), 1000);
}

TEST_F(LinkTest, IdleReadIsSevenWritesAndSixReads) {
    vc::SetParam(m_id, 1, 6, 0xBEEF);
    uint16_t value = 0;
    ASSERT_EQ(VELMO_GetParam(m_handle, 1, 6, &value, ACCESS_16, 0), RC_OK);
    EXPECT_EQ(value, 0xBEEF);
    // The first two status reads are alike but serve different steps: one finds the RB FIFO empty,
    // so nothing is drained, the other finds room in the CD FIFO. The request header is 1 * 1024 +
    // 6 = 0x0406, and without data words the checksum equals it. The last two commands fetch the
    // data word and its checksum.
    EXPECT_EQ(Writes(), (std::vector<Bytes>{kFifoStatusRead,
                                            kFifoStatusRead,
                                            WordWrites(128, {0x0406, 0x0406}),
                                            kFrameStatusRead,
                                            kFifoStatusRead,
                                            {69, 128, 0},
                                            {69, 128, 0}}));
    EXPECT_EQ(Count(vc::Call::Read), 6);
}

// A wide reply comes as 4-byte reads of its data, low half first, then the
// checksum word; each read command is alone and last in its write.
TEST_F(LinkTest, WideReadsTakeTheirReplyInDwords) {
    // For axis 3 address 40 the 32-bit request is 0x2000 + 3 * 1024 + 40 = 0x2C28, the 64-bit one
    // 0x6000 + 3 * 1024 + 40 = 0x6C28. The four leading 2-byte reads are status words; the rest is
    // the reply.
    const struct {
        const char *name;
        uint32_t access;
        int channel;
        uint16_t request;
        std::vector<Bytes> replyReads;
        std::vector<uint32_t> readSizes;
    } cases[] = {
        {"32-bit on channel 0", ACCESS_32, 0, 0x2C28, {{70, 128, 0}, {69, 128, 0}}, {2, 2, 2, 2, 4, 2}},
        {"64-bit on channel 0",
         ACCESS_64,
         0,
         0x6C28,
         {{70, 128, 0}, {70, 128, 0}, {69, 128, 0}},
         {2, 2, 2, 2, 4, 4, 2}},
        {"64-bit on channel 1",
         ACCESS_64,
         1,
         0x6C28,
         {{70, 132, 0}, {70, 132, 0}, {69, 132, 0}},
         {2, 2, 2, 2, 4, 4, 2}},
    };
    for (const auto &c : cases) {
        vc::ResetController(m_id);
        vc::ClearLog(m_id);
        vc::SetParam32(m_id, 3, 40, 0x01234567);
        vc::SetParam32(m_id, 3, 42, 0x89ABCDEF);
        int32_t value[2] = {0, 0};
        ASSERT_EQ(VELMO_GetParam(m_handle, 3, 40, value, c.access, c.channel), RC_OK) << c.name;
        std::vector<Bytes> expected{kFifoStatusRead, kFifoStatusRead,
                                    WordWrites(c.channel ? 132 : 128, {c.request, c.request}), kFrameStatusRead,
                                    kFifoStatusRead};
        expected.insert(expected.end(), c.replyReads.begin(), c.replyReads.end());
        EXPECT_EQ(Writes(), expected) << c.name;
        std::vector<uint32_t> readSizes;
        for (const vc::Transfer &t : Log())
            if (t.call == vc::Call::Read) readSizes.push_back(t.arg1);
        EXPECT_EQ(readSizes, c.readSizes) << c.name;
        if (c.access == ACCESS_32) {
            EXPECT_EQ(value[0], 0x01234567) << c.name;
        } else {
            // The caller's array holds the high half first, the reverse of the order on the wire:
            // address 42 lands in value[0] and address 40 in value[1].
            EXPECT_EQ(value[0], static_cast<int32_t>(0x89ABCDEF)) << c.name;
            EXPECT_EQ(value[1], 0x01234567) << c.name;
        }
    }
}

TEST_F(LinkTest, UnacceptedWriteSendsTheSameFrameFourTimes) {
    vc::StickWsFlag(m_id, 0, vc::kForever);
    uint16_t value = 1000;
    EXPECT_EQ(VELMO_SetParam(m_handle, 2, 5, &value, ACCESS_16, 0), RC_NOT_ACKNOWLEDGED);
    EXPECT_EQ(CountWrites(kWrite1000Frame), 4);
    // Each attempt polls the frame status 30 times before the frame goes out again, so four
    // attempts make 120 polls. The purge and the CD wait belong to the whole call and are not
    // repeated.
    EXPECT_EQ(CountWrites(kFrameStatusRead), 4 * 30);
    EXPECT_EQ(Count(vc::Call::Purge), 1);
    EXPECT_EQ(CountWrites(kFifoStatusRead), 1);
}

TEST_F(LinkTest, WriteAcceptedOnTheThirdAttempt) {
    // The first two attempts use up all 60 stuck status reads, so the third frame is seen as
    // accepted on its first poll.
    vc::StickWsFlag(m_id, 0, 2 * 30);
    uint16_t value = 1000;
    EXPECT_EQ(VELMO_SetParam(m_handle, 2, 5, &value, ACCESS_16, 0), RC_OK);
    EXPECT_EQ(CountWrites(kWrite1000Frame), 3);
}

TEST_F(LinkTest, WriteWhileTheCdFifoStaysHalfFullSendsNoFrame) {
    vc::StickCdHalfFull(m_id, 1, vc::kForever);
    uint16_t value = 1;
    EXPECT_EQ(VELMO_SetParam(m_handle, 0, 5, &value, ACCESS_16, 1), RC_COMMAND_FIFO_FULL);
    EXPECT_TRUE(Frames().empty());
    uint16_t read = 0;
    // The fault is still active, so the read ends in its own CD wait, after the drain but before
    // any request.
    EXPECT_EQ(VELMO_GetParam(m_handle, 0, 5, &read, ACCESS_16, 1), RC_COMMAND_FIFO_FULL);
    EXPECT_TRUE(Frames().empty());
}

TEST_F(LinkTest, ShortFrameWriteEndsTheWriteAtOnce) {
    vc::InjectShortWrite(m_id, 3, vc::kForever);  // status reads pass, a frame does not
    uint16_t value = 1;
    EXPECT_EQ(VELMO_SetParam(m_handle, 0, 5, &value, ACCESS_16, 0), RC_TRANSFER_FAILED);
    // One status read and one cut frame: a short transfer is not resent, unlike a frame that goes
    // unaccepted.
    EXPECT_EQ(Count(vc::Call::Write), 2);
    EXPECT_EQ(VELMO_GetParam(m_handle, 0, 5, &value, ACCESS_16, 0), RC_TRANSFER_FAILED);
}

TEST_F(LinkTest, ReadWithWrongChecksumLeavesTheValue) {
    vc::SetParam(m_id, 0, 7, 42);
    vc::CorruptReplyChecksum(m_id, 1);
    // A start value that no reply carries, so that a write to the caller's variable before the
    // checksum test would show.
    uint16_t value = 0x5A5A;
    EXPECT_EQ(VELMO_GetParam(m_handle, 0, 7, &value, ACCESS_16, 0), RC_NO_REPLY);
    EXPECT_EQ(value, 0x5A5A);
    // The next read starts clean.
    EXPECT_EQ(VELMO_GetParam(m_handle, 0, 7, &value, ACCESS_16, 0), RC_OK);
    EXPECT_EQ(value, 42);
}

TEST_F(LinkTest, ReadDrainsStaleWordsFirst) {
    vc::SetParam(m_id, 0, 7, 42);
    // If these stayed queued, 0x1111 and 0x2222 would be taken as the data and checksum words of
    // the new reply.
    vc::PutStaleWords(m_id, 0, {0x1111, 0x2222, 0x3333});
    uint16_t value = 0;
    EXPECT_EQ(VELMO_GetParam(m_handle, 0, 7, &value, ACCESS_16, 0), RC_OK);
    EXPECT_EQ(value, 42);
}

TEST_F(LinkTest, ReadResendsItsRequestWhileNotAccepted) {
    // The number of requests is one more than the timed-out attempts, up to four. It also decides
    // how a bad checksum is reported: RC_NO_REPLY when the third request was accepted, but
    // RC_NOT_ACKNOWLEDGED when the fourth and last was.
    const struct {
        const char *name;
        int wsTimeouts;
        bool corrupt;
        int32_t result;
        int requests;
    } cases[] = {
        {"accepted after three resends", 3, false, RC_OK, 4},
        {"bad checksum after three resends", 3, true, RC_NOT_ACKNOWLEDGED, 4},
        {"bad checksum after two resends", 2, true, RC_NO_REPLY, 3},
        {"never accepted", 4, false, RC_NOT_ACKNOWLEDGED, 4},
    };
    // A resend repeats neither the purge nor the drain and the CD wait.
    const Bytes request = WordWrites(128, {0x0007, 0x0007});
    for (const auto &c : cases) {
        vc::ResetController(m_id);
        vc::ClearFaults(m_id);
        vc::ClearLog(m_id);
        vc::SetParam(m_id, 0, 7, 42);
        // A timed-out attempt takes 30 polls, so 3 timeouts keep the flag stuck for 90 polls and
        // let the fourth request through.
        vc::StickWsFlag(m_id, 0, 30 * c.wsTimeouts);
        if (c.corrupt) vc::CorruptReplyChecksum(m_id, 1);
        uint16_t value = 0;
        EXPECT_EQ(VELMO_GetParam(m_handle, 0, 7, &value, ACCESS_16, 0), c.result) << c.name;
        EXPECT_EQ(CountWrites(request), c.requests) << c.name;
        EXPECT_EQ(Count(vc::Call::Purge), 1) << c.name;
        const bool accepted = c.wsTimeouts < 4;  // then the reply is waited for
        // The drain and the CD wait take one status read each; the third is the wait for the
        // reply, which is already queued.
        EXPECT_EQ(CountWrites(kFifoStatusRead), accepted ? 3 : 2) << c.name;
        EXPECT_EQ(value, c.result == RC_OK ? 42 : 0) << c.name;
    }
}

// The controller answered every resent request; the replies not taken are
// drained at the start of the next read, which then gets its own.
TEST_F(LinkTest, RepliesToResentRequestsAreDrainedByTheNextRead) {
    vc::SetParam(m_id, 0, 7, 42);
    vc::StickWsFlag(m_id, 0, 30 * 3);
    uint16_t value = 0;
    ASSERT_EQ(VELMO_GetParam(m_handle, 0, 7, &value, ACCESS_16, 0), RC_OK);
    // Four requests brought four replies of two words each, and the call took only one of them.
    ASSERT_EQ(vc::RbFifoWords(m_id, 0), 3 * 2);

    // The leftover replies carry 42 with a good checksum, so only a changed value can tell a stale
    // reply from the new one.
    vc::SetParam(m_id, 0, 7, 43);
    vc::ClearLog(m_id);
    ASSERT_EQ(VELMO_GetParam(m_handle, 0, 7, &value, ACCESS_16, 0), RC_OK);
    EXPECT_EQ(value, 43);
    // Six words drained, then the data and checksum words of the reply.
    EXPECT_EQ(CountWrites({69, 128, 0}), 6 + 2);
    EXPECT_EQ(vc::RbFifoWords(m_id, 0), 0);
}

TEST_F(LinkTest, ReadWithoutReplyGivesNoReply) {
    vc::DropReplies(m_id, 1);
    uint16_t value = 0;
    // A missing reply gives the same result as a reply with a wrong checksum; the caller cannot
    // tell them apart.
    EXPECT_EQ(VELMO_GetParam(m_handle, 0, 7, &value, ACCESS_16, 0), RC_NO_REPLY);
    // Drain and CD wait, then 300 polls of the RB FIFO.
    EXPECT_EQ(CountWrites(kFifoStatusRead), 2 + 300);
}

TEST_F(LinkTest, SixtyFourBitValuesCrossAsHalvesHighFirst) {
    vc::SetParam32(m_id, 0, 20, 1);  // bits 0-31
    vc::SetParam32(m_id, 0, 22, 5);  // bits 32-63
    int32_t halves[2] = {0, 0};
    ASSERT_EQ(VELMO_GetParam(m_handle, 0, 20, halves, ACCESS_64, 0), RC_OK);
    EXPECT_EQ(halves[0], 5);
    EXPECT_EQ(halves[1], 1);

    int32_t written[2] = {static_cast<int32_t>(0x89ABCDEF), 0x01234567};
    ASSERT_EQ(VELMO_SetParam(m_handle, 3, 40, written, ACCESS_64, 1), RC_OK);
    // The second array element is the low half and goes to the lower address, so the controller
    // stores the value low half first while the caller holds it high half first.
    EXPECT_EQ(vc::GetParam32(m_id, 3, 40), 0x01234567u);
    EXPECT_EQ(vc::GetParam32(m_id, 3, 42), 0x89ABCDEFu);
    int32_t back[2] = {0, 0};
    ASSERT_EQ(VELMO_GetParam(m_handle, 3, 40, back, ACCESS_64, 1), RC_OK);
    EXPECT_EQ(back[0], written[0]);
    EXPECT_EQ(back[1], written[1]);
}

TEST_F(LinkTest, ThirtyTwoBitValuesRoundTrip) {
    // As bits this is 0xFFFE1DC0: its two words differ, so swapping them on the way would show,
    // and the sign must survive the crossing.
    int32_t value = -123456;
    ASSERT_EQ(VELMO_SetParam(m_handle, 1, 30, &value, ACCESS_32, 0), RC_OK);
    EXPECT_EQ(vc::GetParam32(m_id, 1, 30), static_cast<uint32_t>(-123456));
    int32_t back = 0;
    ASSERT_EQ(VELMO_GetParam(m_handle, 1, 30, &back, ACCESS_32, 0), RC_OK);
    EXPECT_EQ(back, -123456);
}

TEST_F(LinkTest, UserAreaBounds) {
    // The user area is 100 words from address 352, and the whole value must fit: a 64-bit value
    // takes 4 words, so index 96 ends at 99 and passes, while 97 would end at 100. A trigger is
    // accepted at the last index. Near INT_MAX, index plus length must not overflow into range.
    const struct {
        const char *name;
        bool write;
        int index;
        uint32_t access;
        int32_t result;
        int address;  // of the frame, when sent
    } cases[] = {
        {"write 16 at 0", true, 0, ACCESS_16, RC_OK, 352},
        {"write 16 at 99", true, 99, ACCESS_16, RC_OK, 451},
        {"write 16 at 100", true, 100, ACCESS_16, RC_BAD_ARGUMENT, 0},
        {"write 32 at 98", true, 98, ACCESS_32, RC_OK, 450},
        {"write 32 at 99", true, 99, ACCESS_32, RC_BAD_ARGUMENT, 0},
        {"write 64 at 96", true, 96, ACCESS_64, RC_OK, 448},
        {"write 64 at 97", true, 97, ACCESS_64, RC_BAD_ARGUMENT, 0},
        {"block of 10 at 90", true, 90, ACCESS_BLOCK + 10, RC_OK, 442},
        {"block of 10 at 91", true, 91, ACCESS_BLOCK + 10, RC_BAD_ARGUMENT, 0},
        {"block of 0", true, 0, ACCESS_BLOCK, RC_BAD_ARGUMENT, 0},
        {"trigger at 99", true, 99, ACCESS_TRIGGER, RC_OK, 451},
        {"write at -1", true, -1, ACCESS_16, RC_BAD_ARGUMENT, 0},
        {"block of 2 at INT_MAX", true, INT_MAX, ACCESS_BLOCK + 2, RC_BAD_ARGUMENT, 0},
        {"block of 99 at INT_MAX - 50", true, INT_MAX - 50, ACCESS_BLOCK + 99, RC_BAD_ARGUMENT, 0},
        {"read 16 at INT_MAX", false, INT_MAX, ACCESS_16, RC_BAD_ARGUMENT, 0},
        {"write with no frame kind", true, 0, 0x03000000, RC_BAD_ARGUMENT, 0},
        {"read 32 at 98", false, 98, ACCESS_32, RC_OK, 450},
        {"read 64 at 97", false, 97, ACCESS_64, RC_BAD_ARGUMENT, 0},
        {"read at -1", false, -1, ACCESS_16, RC_BAD_ARGUMENT, 0},
        {"read trigger", false, 0, ACCESS_TRIGGER, RC_BAD_ARGUMENT, 0},
        {"read block", false, 0, ACCESS_BLOCK + 1, RC_BAD_ARGUMENT, 0},
    };
    for (const auto &c : cases) {
        vc::ClearLog(m_id);
        // Ten set words cover the longest block that is accepted; the block of 99 is refused, so
        // its length never reaches this array.
        uint16_t value[16] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10};
        const int32_t rc = c.write ? VELMO_SetParamUser(m_handle, 2, c.index, value, c.access, 0)
                                   : VELMO_GetParamUser(m_handle, 2, c.index, value, c.access, 0);
        EXPECT_EQ(rc, c.result) << c.name;
        if (c.result != RC_OK) {
            // A refusal here comes before any transfer, not even a purge. That includes the access
            // kind without a frame, which VELMO_SetParam refuses only after its purge and CD wait.
            EXPECT_TRUE(Log().empty()) << c.name;
            continue;
        }
        const std::vector<vc::Frame> frames = Frames();
        ASSERT_EQ(frames.size(), 1u) << c.name;
        EXPECT_EQ(frames[0].axis, 2) << c.name;
        // The address is 352 plus the index, for example 352 + 98 = 450.
        EXPECT_EQ(frames[0].address, c.address) << c.name;
    }
    // The 32-bit write at index 98 reached words 450 and 451.
    int32_t wide = 0x00070008;
    ASSERT_EQ(VELMO_SetParamUser(m_handle, 0, 98, &wide, ACCESS_32, 0), RC_OK);
    EXPECT_EQ(vc::GetParam(m_id, 0, 450), 8);
    EXPECT_EQ(vc::GetParam(m_id, 0, 451), 7);
}

}  // namespace
}  // namespace velmo::test
