// Failures that strike one chosen transfer inside a sequence: a status read
// in the middle of a wait, the acceptance wait of one attempt, a reply word,
// one step of a flash instruction. The shims of fault_shim.h pick the call.
#include "fault_shim.h"
#include "link_fixture.h"

namespace velmo::test {
namespace {

const Bytes kWordRead0{69, 128, 0};
const Bytes kFlashSelect{100, 125, 0, 0};
const Bytes kFlashRelease{100, 125, 0, 1};
const Bytes kFlashReceive{68, 126, 0};
Bytes FlashSend(uint8_t byte) { return {100, 126, 0, byte}; }
const Bytes kWrite1000Frame{101, 128, 0, 5, 136, 101, 128, 0, 232, 3, 101, 128, 0, 237, 139};

// The reply to the `skip`+1-th write of `after` comes short (no bytes).
ShimRule ShortReply(const Bytes &after, int skip = 0, int count = 1) {
    return {vc::Call::Read, after, skip, count, FT_OK, false};
}

// The `skip`+1-th write of `bytes` reaches the controller, but the driver
// reports `status`.
ShimRule RefusedSend(const Bytes &bytes, FT_STATUS status, int skip = 0, int count = 1) {
    return {vc::Call::Write, bytes, skip, count, status, true};
}

// The `skip`+1-th write of `bytes` moves no byte.
ShimRule ShortSend(const Bytes &bytes, int skip = 0) { return {vc::Call::Write, bytes, skip, 1, FT_OK, false}; }

class FaultPathTest : public ShimmedLinkTest {
protected:
    // A fresh controller, empty driver queues (a refused send may have left
    // its reply there), no faults, an empty log, then the case's rules.
    void Arm(const std::vector<ShimRule> &rules) {
        ClearShimRules();
        vc::ClearFaults(m_id);
        vc::ResetController(m_id);
        VELMO_Purge(m_handle, FT_PURGE_RX | FT_PURGE_TX);
        vc::ClearLog(m_id);
        for (const ShimRule &rule : rules) AddShimRule(rule);
    }
};

// A frame is sent again only after a wait that saw it not accepted (12). A
// wait whose status read failed is followed by a fresh one, behind a purge
// of the receive side, up to three times; when the status still cannot be
// read the write ends with 4 and the frame is not sent again. Otherwise the
// fourth attempt's 12 ends it.
TEST_F(FaultPathTest, WriteResendsOnlyAFrameTheControllerRefused) {
    const struct {
        const char *name;
        std::vector<ShimRule> rules;
        bool wsStuck;
        int32_t result;
        int frames;
        int rxPurges;
    } cases[] = {
        {"one short wait, then accepted", {ShortReply(kFrameStatusRead)}, false, RC_OK, 1, 1},
        {"every acceptance wait short",
         {ShortReply(kFrameStatusRead, 0, vc::kForever)},
         false,
         RC_TRANSFER_FAILED,
         1,
         3},
        {"three short waits, then time-outs", {ShortReply(kFrameStatusRead, 0, 3)}, true, RC_NOT_ACKNOWLEDGED, 4, 3},
        {"three time-outs, the last wait short", {ShortReply(kFrameStatusRead, 90)}, true, RC_NOT_ACKNOWLEDGED, 4, 1},
        {"every WS status send fails with 8",
         {RefusedSend(kFrameStatusRead, FT_IO_ERROR, 0, vc::kForever)},
         false,
         RC_TRANSFER_FAILED,
         1,
         3},
    };
    for (const auto &c : cases) {
        Arm(c.rules);
        if (c.wsStuck) vc::StickWsFlag(m_id, 0, vc::kForever);
        uint16_t value = 1000;
        EXPECT_EQ(VELMO_SetParam(m_handle, 2, 5, &value, ACCESS_16, 0), c.result) << c.name;
        EXPECT_EQ(CountWrites(kWrite1000Frame), c.frames) << c.name;
        EXPECT_EQ(CountPurges(FT_PURGE_RX | FT_PURGE_TX), 1) << c.name;
        EXPECT_EQ(CountPurges(FT_PURGE_RX), c.rxPurges) << c.name;
    }
}

// A trigger on channel 1 whose acceptance status came short once goes out
// once: a second one would queue a second wait behind the first.
TEST_F(FaultPathTest, ATriggerWhoseStatusCameShortIsQueuedOnce) {
    Arm({ShortReply(kFrameStatusRead)});
    EXPECT_EQ(VELMO_WTParamStr(m_handle, "wt delayus"), RC_OK);
    const std::vector<vc::Frame> frames = Frames();
    ASSERT_EQ(frames.size(), 1u);
    EXPECT_EQ(frames[0].kind, vc::FrameKind::Trigger);
    EXPECT_EQ(frames[0].channel, 1);
}

// A send that the driver reports refused but complete in count goes on to
// the acceptance wait.
TEST_F(FaultPathTest, FrameRefusedButCompleteIsWaitedFor) {
    Arm({RefusedSend(kWrite1000Frame, FT_FAILED_TO_WRITE_DEVICE)});
    uint16_t value = 1000;
    EXPECT_EQ(VELMO_SetParam(m_handle, 2, 5, &value, ACCESS_16, 0), RC_OK);
    EXPECT_EQ(CountWrites(kWrite1000Frame), 1);
    EXPECT_EQ(CountWrites(kFrameStatusRead), 1);
    EXPECT_EQ(vc::GetParam(m_id, 2, 5), 1000);
}

TEST_F(FaultPathTest, ReadFailuresAfterTheRequest) {
    const Bytes request = WordWrites(128, {0x0007, 0x0007});
    const struct {
        const char *name;
        std::vector<ShimRule> rules;
        int32_t result;
    } cases[] = {
        // Only 8 ends the read at its acceptance wait; after a short status
        // read the reply is looked for all the same.
        {"acceptance wait short", {ShortReply(kFrameStatusRead)}, RC_OK},
        {"WS status send fails with 8", {RefusedSend(kFrameStatusRead, FT_IO_ERROR)}, RC_DEVICE_ERROR},
        {"request refused but complete", {RefusedSend(request, FT_FAILED_TO_WRITE_DEVICE)}, RC_OK},
        // The drain's and the CD wait's status reads come first.
        {"reply wait's status send fails with 8", {RefusedSend(kFifoStatusRead, FT_IO_ERROR, 2)}, RC_DEVICE_ERROR},
        {"data word short", {ShortReply(kWordRead0)}, RC_TRANSFER_FAILED},
        {"checksum word short", {ShortReply(kWordRead0, 1)}, RC_TRANSFER_FAILED},
        {"checksum word send fails with 8", {RefusedSend(kWordRead0, FT_IO_ERROR, 1)}, RC_DEVICE_ERROR},
    };
    for (const auto &c : cases) {
        Arm(c.rules);
        vc::SetParam(m_id, 0, 7, 42);
        uint16_t value = 0x5A5A;
        EXPECT_EQ(VELMO_GetParam(m_handle, 0, 7, &value, ACCESS_16, 0), c.result) << c.name;
        EXPECT_EQ(CountWrites(request), 1) << c.name;
        EXPECT_EQ(value, c.result == RC_OK ? 42 : 0x5A5A) << c.name;
    }
}

// A read that fails after its data word leaves the checksum word in the RB
// FIFO; the next read drains it and gets its own reply.
TEST_F(FaultPathTest, WordLeftByAFailedReadIsDrainedByTheNext) {
    Arm({ShortReply(kWordRead0)});
    vc::SetParam(m_id, 0, 7, 42);
    uint16_t value = 0;
    ASSERT_EQ(VELMO_GetParam(m_handle, 0, 7, &value, ACCESS_16, 0), RC_TRANSFER_FAILED);
    ASSERT_EQ(vc::RbFifoWords(m_id, 0), 1);  // the checksum word was never asked for

    ClearShimRules();
    vc::ClearLog(m_id);
    vc::SetParam(m_id, 0, 7, 43);
    ASSERT_EQ(VELMO_GetParam(m_handle, 0, 7, &value, ACCESS_16, 0), RC_OK);
    EXPECT_EQ(value, 43);
    EXPECT_EQ(CountWrites(kWordRead0), 1 + 2);
}

// A status read that fails with 4 or 8 after some good ones ends the wait
// there.
TEST_F(FaultPathTest, WaitsEndOnAFailedReadMidway) {
    const struct {
        const char *name;
        int32_t (*wait)(FT_HANDLE, int);
        void (*setUp)(vc::DeviceId);
        ShimRule rule;
        int32_t result;
        Bytes polled;  // the bus read the wait repeats
        int reads;     // of it, up to the failed one
    } cases[] = {
        {"CD not half full, 5th read short", VELMO_WaitForCDFIFONotHalfFull,
         [](vc::DeviceId id) { vc::StickCdHalfFull(id, 0, vc::kForever); }, ShortReply(kFifoStatusRead, 4),
         RC_TRANSFER_FAILED, kFifoStatusRead, 5},
        {"CD not half full, 5th send 8", VELMO_WaitForCDFIFONotHalfFull,
         [](vc::DeviceId id) { vc::StickCdHalfFull(id, 0, vc::kForever); },
         RefusedSend(kFifoStatusRead, FT_IO_ERROR, 4), RC_DEVICE_ERROR, kFifoStatusRead, 5},
        {"WS is same, 5th read short", VELMO_WaitForWSISSAME,
         [](vc::DeviceId id) { vc::StickWsFlag(id, 0, vc::kForever); }, ShortReply(kFrameStatusRead, 4),
         RC_TRANSFER_FAILED, kFrameStatusRead, 5},
        {"WS is same, 30th send 8", VELMO_WaitForWSISSAME,
         [](vc::DeviceId id) { vc::StickWsFlag(id, 0, vc::kForever); }, RefusedSend(kFrameStatusRead, FT_IO_ERROR, 29),
         RC_DEVICE_ERROR, kFrameStatusRead, 30},
        {"RB not empty, 10th read short", VELMO_WaitForRBFIFONotEmpty, [](vc::DeviceId) {},
         ShortReply(kFifoStatusRead, 9), RC_TRANSFER_FAILED, kFifoStatusRead, 10},
        {"RB half full, 10th send 8", VELMO_WaitForRBFIFOHalfFull, [](vc::DeviceId) {},
         RefusedSend(kFifoStatusRead, FT_IO_ERROR, 9), RC_DEVICE_ERROR, kFifoStatusRead, 10},
        {"drain, 3rd word short", VELMO_WaitForRBFIFOEmpty,
         [](vc::DeviceId id) {
             vc::PutStaleWords(id, 0, {1, 2, 3, 4, 5});
         },
         ShortReply(kWordRead0, 2), RC_TRANSFER_FAILED, kWordRead0, 3},
        {"drain, 3rd word send 8", VELMO_WaitForRBFIFOEmpty,
         [](vc::DeviceId id) {
             vc::PutStaleWords(id, 0, {1, 2, 3, 4, 5});
         },
         RefusedSend(kWordRead0, FT_IO_ERROR, 2), RC_DEVICE_ERROR, kWordRead0, 3},
    };
    for (const auto &c : cases) {
        Arm({c.rule});
        c.setUp(m_id);
        EXPECT_EQ(c.wait(m_handle, 0), c.result) << c.name;
        EXPECT_EQ(CountWrites(c.polled), c.reads) << c.name;
    }
}

// The flash wait passes over a failure of its first or second status read,
// whatever the reads around it showed, and ends on a failure of the third or
// any later one.
TEST_F(FaultPathTest, FlashWaitJudgesAFailureByItsReadsPosition) {
    const struct {
        const char *name;
        int busyPolls;
        std::vector<ShimRule> rules;
        int32_t result;
        int reads;
    } cases[] = {
        {"busy, failed, idle", 1, {ShortReply(kFlashReceive, 1)}, RC_OK, 3},
        {"busy, busy, failed", vc::kForever, {ShortReply(kFlashReceive, 2)}, RC_TRANSFER_FAILED, 3},
        {"failed, busy, failed with 8",
         vc::kForever,
         {RefusedSend(kFlashSelect, FT_IO_ERROR, 0), RefusedSend(kFlashSelect, FT_IO_ERROR, 2)},
         RC_DEVICE_ERROR,
         1},
        {"busy for 9, then the 10th fails", vc::kForever, {ShortReply(kFlashReceive, 9)}, RC_TRANSFER_FAILED, 10},
    };
    for (const auto &c : cases) {
        Arm(c.rules);
        vc::FlashBusy(m_id, c.busyPolls);
        EXPECT_EQ(VELMO_EEPWaitForWrite(m_handle), c.result) << c.name;
        EXPECT_EQ(Count(vc::Call::Read), c.reads) << c.name;
    }
}

// Each flash sequence stops at its first failing step: the writes before it
// went out, nothing after it.
TEST_F(FaultPathTest, FlashSequencesStopAtTheirFirstFailingStep) {
    const std::vector<Bytes> signature{kFlashSelect, FlashSend(0xAB), FlashSend(0),  FlashSend(0),
                                       FlashSend(0), FlashSend(0),    kFlashReceive, kFlashRelease};
    for (size_t step = 0; step < signature.size(); ++step) {
        // Step k fails at the n-th write of its bytes, n counting the same
        // bytes in earlier steps.
        int skip = 0;
        for (size_t i = 0; i < step; ++i) skip += signature[i] == signature[step];
        Arm({ShortSend(signature[step], skip)});
        int32_t rc = RC_OK;
        EXPECT_EQ(VELMO_ReadID25(m_handle, &rc), 0xFF) << "signature step " << step;
        EXPECT_EQ(rc, RC_TRANSFER_FAILED) << "signature step " << step;
        EXPECT_EQ(Writes(), std::vector<Bytes>(signature.begin(), signature.begin() + static_cast<long>(step)))
            << "signature step " << step;
    }
    // The signature byte itself coming short.
    Arm({ShortReply(kFlashReceive)});
    int32_t rc = RC_OK;
    EXPECT_EQ(VELMO_ReadID25(m_handle, &rc), 0xFF);
    EXPECT_EQ(rc, RC_TRANSFER_FAILED);
    EXPECT_EQ(Writes().size(), signature.size() - 1);

    const std::vector<Bytes> erase{kFlashSelect, FlashSend(0x06), kFlashRelease,
                                   kFlashSelect, FlashSend(0xC7), kFlashRelease};
    for (size_t step = 0; step < erase.size(); ++step) {
        int skip = 0;
        for (size_t i = 0; i < step; ++i) skip += erase[i] == erase[step];
        Arm({ShortSend(erase[step], skip)});
        EXPECT_EQ(VELMO_EraseChip(m_handle), RC_TRANSFER_FAILED) << "erase step " << step;
        EXPECT_EQ(Writes(), std::vector<Bytes>(erase.begin(), erase.begin() + static_cast<long>(step)))
            << "erase step " << step;
    }
}

}  // namespace
}  // namespace velmo::test
