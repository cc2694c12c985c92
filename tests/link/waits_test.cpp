// The status waits: their read limits, the flag each channel tests, and how
// failed status reads end them.
#include "link_fixture.h"

namespace velmo::test {
namespace {

// The wait makes up to 30 status reads, and the last one still counts. With the flag set for 29
// reads, the 30th sees it clear and returns RC_OK; with 30 set reads the wait fails, and the count
// stays 30 because no 31st read follows.
TEST_F(LinkTest, CdWaitEndsOnItsThirtiethRead) {
    vc::StickCdHalfFull(m_id, 0, 29);
    EXPECT_EQ(VELMO_WaitForCDFIFONotHalfFull(m_handle, 0), RC_OK);
    EXPECT_EQ(CountWrites(kFifoStatusRead), 30);

    // Without this the count below would include the first wait's 30 reads and come to 60.
    vc::ClearLog(m_id);
    vc::StickCdHalfFull(m_id, 0, 30);
    EXPECT_EQ(VELMO_WaitForCDFIFONotHalfFull(m_handle, 0), RC_COMMAND_FIFO_FULL);
    EXPECT_EQ(CountWrites(kFifoStatusRead), 30);
}

// Unlike the CD wait, a clear flag on the 30th read comes too late. With 28 set reads the 29th
// returns RC_OK; with 29 set reads the wait still makes its 30th read but reports
// RC_NOT_ACKNOWLEDGED.
TEST_F(LinkTest, WsWaitAcceptsAClearFlagOnlyWithinTwentyNineReads) {
    vc::StickWsFlag(m_id, 1, 28);
    EXPECT_EQ(VELMO_WaitForWSISSAME(m_handle, 1), RC_OK);
    EXPECT_EQ(CountWrites(kFrameStatusRead), 29);

    vc::ClearLog(m_id);
    vc::StickWsFlag(m_id, 1, 29);  // clear from the 30th read on
    EXPECT_EQ(VELMO_WaitForWSISSAME(m_handle, 1), RC_NOT_ACKNOWLEDGED);
    EXPECT_EQ(CountWrites(kFrameStatusRead), 30);
}

TEST_F(LinkTest, RbNotEmptyWaitGivesUpAfterThreeHundredReads) {
    // Nothing was queued, so the empty flag stays set through all 300 reads.
    EXPECT_EQ(VELMO_WaitForRBFIFONotEmpty(m_handle, 0), RC_NO_REPLY);
    EXPECT_EQ(CountWrites(kFifoStatusRead), 300);

    vc::ClearLog(m_id);
    // One queued word is enough for the first status read to end the wait.
    vc::PutStaleWords(m_id, 0, {1});
    EXPECT_EQ(VELMO_WaitForRBFIFONotEmpty(m_handle, 0), RC_OK);
    EXPECT_EQ(CountWrites(kFifoStatusRead), 1);
}

TEST_F(LinkTest, RbHalfFullWaitGivesUpAfterThirtyReads) {
    // This wait needs its flag set, which an empty FIFO never gives it.
    EXPECT_EQ(VELMO_WaitForRBFIFOHalfFull(m_handle, 1), RC_TRANSFER_FAILED);
    EXPECT_EQ(CountWrites(kFifoStatusRead), 30);
}

TEST_F(LinkTest, DrainReadsOutEveryStaleWord) {
    vc::PutStaleWords(m_id, 0, {1, 2, 3, 4, 5});
    EXPECT_EQ(VELMO_WaitForRBFIFOEmpty(m_handle, 0), RC_OK);
    // A status read comes before each word, and a sixth finds the FIFO empty: 5 + 1 = 6.
    EXPECT_EQ(CountWrites(kFifoStatusRead), 6);
    // One such command takes one word from channel 0; channel 1 uses 132 as the second byte, as
    // the next test shows.
    EXPECT_EQ(CountWrites({69, 128, 0}), 5);
    EXPECT_EQ(vc::RbFifoWords(m_id, 0), 0);
}

TEST_F(LinkTest, DrainStopsAfterTenTwentyFourWords) {
    vc::RbEmptyNeverSet(m_id, 1, vc::kForever);
    EXPECT_EQ(VELMO_WaitForRBFIFOEmpty(m_handle, 1), RC_TRANSFER_FAILED);
    // Status reads and word reads pair up to the limit. No status read follows the last word, or
    // this count would be 1025.
    EXPECT_EQ(CountWrites(kFifoStatusRead), 1024);
    EXPECT_EQ(CountWrites({69, 132, 0}), 1024);
}

// Each wait tests its own channel's flag: a fault on one channel changes
// what the wait sees there and nothing on the other channel.
TEST_F(LinkTest, WaitsTestTheFlagsOfTheirChannel) {
    const struct {
        const char *name;
        void (*arm)(vc::DeviceId, int channel);
        decltype(&VELMO_WaitForWSISSAME) wait;
        // A fault does not always mean failure: an empty flag that is never set lets the not-empty
        // wait succeed on the faulty channel, while the other channel, really empty, gives
        // RC_NO_REPLY.
        int32_t onFaulty, onOther;
    } cases[] = {
        {"CD half full", [](vc::DeviceId id, int ch) { vc::StickCdHalfFull(id, ch, vc::kForever); },
         VELMO_WaitForCDFIFONotHalfFull, RC_COMMAND_FIFO_FULL, RC_OK},
        {"WS not same", [](vc::DeviceId id, int ch) { vc::StickWsFlag(id, ch, vc::kForever); }, VELMO_WaitForWSISSAME,
         RC_NOT_ACKNOWLEDGED, RC_OK},
        {"RB empty never set", [](vc::DeviceId id, int ch) { vc::RbEmptyNeverSet(id, ch, vc::kForever); },
         VELMO_WaitForRBFIFONotEmpty, RC_OK, RC_NO_REPLY},
        {"RB half full", [](vc::DeviceId id, int ch) { vc::PutStaleWords(id, ch, std::vector<uint16_t>(256, 1)); },
         VELMO_WaitForRBFIFOHalfFull, RC_OK, RC_TRANSFER_FAILED},
        {"RB empty never set, drained", [](vc::DeviceId id, int ch) { vc::RbEmptyNeverSet(id, ch, vc::kForever); },
         VELMO_WaitForRBFIFOEmpty, RC_TRANSFER_FAILED, RC_OK},
    };
    // Only the flag's lowest byte counts: 256 is channel 0, -1 channel 1.
    const int flags[2][2] = {{0, 256}, {1, -1}};
    for (const auto &c : cases) {
        for (int faulty = 0; faulty < 2; ++faulty) {
            for (int form = 0; form < 2; ++form) {
                // Each round must start without the last one's faults or queued words: 256 words
                // left on channel 0 would turn its expected RC_TRANSFER_FAILED into RC_OK once
                // channel 1 is the faulty one.
                vc::ClearFaults(m_id);
                vc::ResetController(m_id);
                c.arm(m_id, faulty);
                const int flag = flags[faulty][form];
                // Both flags use the same form: faulty 0 with form 1 waits on 256, then on -1,
                // whose lowest bytes are 0 and 0xFF.
                const int otherFlag = flags[1 - faulty][form];
                EXPECT_EQ(c.wait(m_handle, flag), c.onFaulty) << c.name << " with flag " << flag;
                EXPECT_EQ(c.wait(m_handle, otherFlag), c.onOther) << c.name << " with flag " << otherFlag;
            }
        }
    }
}

TEST_F(LinkTest, ShortStatusReadEndsEveryWaitAtOnce) {
    decltype(&VELMO_WaitForWSISSAME)
        const waits[] = {VELMO_WaitForCDFIFONotHalfFull, VELMO_WaitForRBFIFONotEmpty, VELMO_WaitForRBFIFOHalfFull,
                         VELMO_WaitForWSISSAME, VELMO_WaitForRBFIFOEmpty};
    for (auto wait : waits) {
        vc::ClearLog(m_id);
        vc::InjectShortRead(m_id, 1, 1);
        // The five waits share this result here, although their codes for running out of reads
        // differ.
        EXPECT_EQ(wait(m_handle, 0), RC_TRANSFER_FAILED);
        EXPECT_EQ(Count(vc::Call::Read), 1);
        // A leftover byte would be taken as the start of the next wait's status reply, so the
        // reset has to come before the next round.
        vc::ClearFaults(m_id);
        vc::ResetController(m_id);  // drop the byte left queued
    }
}

// A status read whose send the driver refused in full count (code 1) reads
// as every flag set: waits for a clear flag go on, the others stop there.
TEST_F(LinkTest, StatusReadRefusedByTheDriverReadsAsAllFlagsSet) {
    const struct {
        const char *name;
        decltype(&VELMO_WaitForWSISSAME) wait;
        int32_t result;
        // Counted as driver writes, since every status read begins by sending its command. The
        // last two waits stop after one, but with RC_WRITE_FAILED rather than RC_OK, although they
        // see the flag they wait for.
        int reads;
    } cases[] = {
        {"CD not half full", VELMO_WaitForCDFIFONotHalfFull, RC_COMMAND_FIFO_FULL, 30},
        {"RB not empty", VELMO_WaitForRBFIFONotEmpty, RC_NO_REPLY, 300},
        {"WS is same", VELMO_WaitForWSISSAME, RC_NOT_ACKNOWLEDGED, 30},
        {"RB half full", VELMO_WaitForRBFIFOHalfFull, RC_WRITE_FAILED, 1},
        {"RB empty", VELMO_WaitForRBFIFOEmpty, RC_WRITE_FAILED, 1},
    };
    for (const auto &c : cases) {
        vc::ClearLog(m_id);
        vc::InjectStatus(m_id, vc::Call::Write, FT_FAILED_TO_WRITE_DEVICE, vc::kForever, true);
        EXPECT_EQ(c.wait(m_handle, 0), c.result) << c.name;
        EXPECT_EQ(Count(vc::Call::Write), c.reads) << c.name;
        // After a refused send no reply is fetched.
        EXPECT_EQ(Count(vc::Call::Read), 0) << c.name;
        vc::ClearFaults(m_id);
    }
}

TEST_F(LinkTest, DriverErrorOnAStatusReadEndsTheWait) {
    // The stuck flag alone would keep the wait going for 30 reads, so the single write below shows
    // that the error ended it.
    vc::StickCdHalfFull(m_id, 0, vc::kForever);
    vc::InjectStatus(m_id, vc::Call::Write, FT_IO_ERROR, vc::kForever, true);
    EXPECT_EQ(VELMO_WaitForCDFIFONotHalfFull(m_handle, 0), RC_DEVICE_ERROR);
    EXPECT_EQ(Count(vc::Call::Write), 1);
}

}  // namespace
}  // namespace velmo::test
