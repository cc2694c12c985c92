// Replies that a read did not take whole: a read that failed or came short,
// or a read command sent although the driver reported the send failed. Its
// bytes may still be queued, and no later read may take them for its own:
// the next read command, in the same call or a later one, is preceded by a
// purge of the receive side.
#include "fault_shim.h"
#include "link_fixture.h"

#include <functional>

namespace velmo::test {
namespace {

const Bytes kWordRead0{69, 128, 0};
const Bytes kFlashReceive{68, 126, 0};

// The reply to the `skip`+1-th write of `after` hands over all but one
// byte; that byte stays queued in the driver.
ShimRule OneByteLeft(const Bytes &after, int skip) { return {vc::Call::Read, after, skip, 1, FT_OK, false, 1}; }

class StaleReplyTest : public ShimmedLinkTest {
protected:
    // Every receive-side purge comes right before a write that carries a
    // read command (a status, word or flash byte read).
    void ExpectPurgesBeforeReads(const char *name) const {
        const std::vector<vc::Transfer> log = Log();
        for (size_t i = 0; i < log.size(); ++i) {
            if (log[i].call != vc::Call::Purge || log[i].arg1 != FT_PURGE_RX) continue;
            ASSERT_LT(i + 1, log.size()) << name;
            const Bytes &next = log[i + 1].out;
            EXPECT_EQ(log[i + 1].call, vc::Call::Write) << name;
            EXPECT_TRUE(next.size() >= 3 && next[next.size() - 3] >= 68 && next[next.size() - 3] <= 70)
                << name << ": purge " << i;
        }
    }
};

// A write whose frame is never accepted (the WS flag stuck) ends with 12
// after four frames, whatever failed in between: a stale status reply never
// passes for the acceptance.
TEST_F(StaleReplyTest, WriteIsNotAcceptedByAStaleStatusReply) {
    const struct {
        const char *name;
        std::function<void(vc::DeviceId)> arm;
    } cases[] = {
        {"the CD status read refused but taken",
         [](vc::DeviceId id) { vc::InjectStatus(id, vc::Call::Write, FT_FAILED_TO_WRITE_DEVICE, 1, true); }},
        {"attempt 1, 1st WS read a byte short", [](vc::DeviceId) { AddShimRule(OneByteLeft(kFrameStatusRead, 0)); }},
        {"attempt 2, 15th WS read a byte short", [](vc::DeviceId) { AddShimRule(OneByteLeft(kFrameStatusRead, 44)); }},
        {"attempt 3, 30th WS read a byte short", [](vc::DeviceId) { AddShimRule(OneByteLeft(kFrameStatusRead, 89)); }},
    };
    for (const auto &c : cases) {
        ClearShimRules();
        vc::ClearLog(m_id);
        vc::StickWsFlag(m_id, 0, vc::kForever);
        c.arm(m_id);
        int32_t value = 7;
        EXPECT_EQ(VELMO_SetParam(m_handle, 1, 7, &value, ACCESS_32, 0), RC_NOT_ACKNOWLEDGED) << c.name;
        EXPECT_EQ(Frames().size(), 4u) << c.name;
        EXPECT_EQ(CountPurges(FT_PURGE_RX), 1) << c.name;
        ExpectPurgesBeforeReads(c.name);
        vc::ClearFaults(m_id);
    }
}

// A read whose acceptance status comes a byte short goes on to look for its
// reply, and its reply wait reads a fresh FIFO status.
TEST_F(StaleReplyTest, ReadAfterAShortAcceptanceStatusGetsItsValue) {
    AddShimRule(OneByteLeft(kFrameStatusRead, 0));
    vc::SetParam(m_id, 2, 40, 0x1234);
    uint16_t value = 0;
    EXPECT_EQ(VELMO_GetParam(m_handle, 2, 40, &value, ACCESS_16, 0), RC_OK);
    EXPECT_EQ(value, 0x1234);
    EXPECT_EQ(CountPurges(FT_PURGE_RX), 1);
    ExpectPurgesBeforeReads("GetParam");
}

// Calls that start without a purge of their own: after one that lost a byte
// of its reply, the next returns its own word.
TEST_F(StaleReplyTest, NextCallAfterAShortReplyReadsItsOwn) {
    const struct {
        const char *name;
        void (*prepare)(vc::DeviceId);
        std::function<uint16_t(FT_HANDLE, int, int32_t *)> call;  // the call's value for argument 0 or 1
        uint16_t second;                                          // what the second call must give
    } cases[] = {
        {"VELMO_GetRom",
         [](vc::DeviceId id) {
             vc::SetRom(id, 10, 0x1234);
             vc::SetRom(id, 11, 0x5678);
         },
         [](FT_HANDLE h, int n, int32_t *rc) { return VELMO_GetRom(h, 10 + n, rc); }, 0x5678},
        {"VELMO_GetWordData",
         [](vc::DeviceId id) {
             vc::PutStaleWords(id, 0, {0x1111, 0x2222, 0x2222});
         },
         [](FT_HANDLE h, int, int32_t *rc) { return VELMO_GetWordData(h, 0, rc); }, 0x2222},
        {"VELMO_WaitForRBFIFOEmpty", [](vc::DeviceId) {},
         [](FT_HANDLE h, int, int32_t *rc) {
             *rc = VELMO_WaitForRBFIFOEmpty(h, 0);
             return uint16_t{0};
         },
         0},
    };
    for (const auto &c : cases) {
        vc::ResetController(m_id);
        VELMO_Purge(m_handle, FT_PURGE_RX | FT_PURGE_TX);
        c.prepare(m_id);
        vc::ClearLog(m_id);
        vc::InjectShortRead(m_id, 1, 1);
        int32_t rc = RC_OK;
        c.call(m_handle, 0, &rc);
        EXPECT_EQ(rc, RC_TRANSFER_FAILED) << c.name;
        for (int again = 0; again < 2; ++again) {
            rc = -1;
            EXPECT_EQ(c.call(m_handle, 1, &rc), c.second) << c.name << " call " << again + 2;
            EXPECT_EQ(rc, RC_OK) << c.name << " call " << again + 2;
        }
        EXPECT_EQ(CountPurges(FT_PURGE_RX), 1) << c.name;  // the third call purges nothing
        ExpectPurgesBeforeReads(c.name);
    }
}

// Four pages programmed one after another, each waited for; an empty read in
// page 0's first busy poll leaves its status byte queued. Each wait still
// ends on a fresh status, so every page is written whole.
TEST_F(StaleReplyTest, FlashWaitsEndOnFreshStatus) {
    constexpr int kPages = 4;
    uint8_t pages[kPages][256];
    for (int p = 0; p < kPages; ++p)
        for (int i = 0; i < 256; ++i) pages[p][i] = static_cast<uint8_t>(p * 37 + i);
    for (int p = 0; p < kPages; ++p) {
        const uint32_t address = 0x1000 + 256u * static_cast<uint32_t>(p);
        ASSERT_EQ(VELMO_SetEEPROMBlock(m_handle, address, address + 256, pages[p]), RC_OK) << "page " << p;
        if (p == 0) vc::InjectShortRead(m_id, 0, 1);
        ASSERT_EQ(VELMO_EEPWaitForWrite(m_handle), RC_OK) << "page " << p;
    }
    for (int p = 0; p < kPages; ++p)
        for (int i = 0; i < 256; i += 51)
            EXPECT_EQ(vc::GetFlash(m_id, 0x1000 + 256u * static_cast<uint32_t>(p) + static_cast<uint32_t>(i)),
                      pages[p][i])
                << "page " << p << " byte " << i;
    EXPECT_EQ(CountPurges(FT_PURGE_RX), 1);
    ExpectPurgesBeforeReads("flash");
}

}  // namespace
}  // namespace velmo::test
