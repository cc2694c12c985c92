// The trace sink sees every FT_* call as it is made: calls on a device, the
// open that made its handle, and calls on handles that belong to no device.
#include "d2xx_fixture.h"
#include "velmo_d2xx_record.h"

#include <string>

namespace d2xx_test {
namespace {

namespace d2xx = velmo::d2xx;

struct Seen {
    std::vector<d2xx::Transfer> calls;
};

// The context is the Seen passed to SetTraceSink; push_back copies the record, so it can be
// compared after the call has returned.
void Collect(const d2xx::Transfer &t, void *context) { static_cast<Seen *>(context)->calls.push_back(t); }

class TraceTest : public D2xxTest {
protected:
    void TearDown() override {
        // The Seen of a test is a local that is gone by now, so the sink comes off before the base
        // teardown, whose calls could otherwise reach a dead vector.
        d2xx::SetTraceSink(nullptr, nullptr);
        D2xxTest::TearDown();
    }
};

TEST_F(TraceTest, SeesEachCallWithItsBytesAndStatus) {
    Seen seen;
    d2xx::SetTraceSink(Collect, &seen);
    Send(ReadWord(kFifoStatus));
    const Bytes reply = Receive(2);
    ASSERT_EQ(FT_Purge(m_handle, FT_PURGE_RX), FT_OK);
    // A null handle fails, yet it must still be recorded, with the null handle and the error
    // status.
    ASSERT_EQ(FT_Write(nullptr, nullptr, 0, nullptr), FT_INVALID_HANDLE);
    ASSERT_EQ(FT_Close(m_handle), FT_OK);
    FT_HANDLE again = nullptr;
    char serial[] = "VV000001";
    ASSERT_EQ(FT_OpenEx(serial, FT_OPEN_BY_SERIAL_NUMBER, &again), FT_OK);

    struct Expected {
        d2xx::Call call;
        FT_HANDLE handle;
        FT_STATUS status;
        Bytes out, in;
    };
    // Six records in call order: Send and Receive account for one each, and OpenEx carries the
    // handle it has just made.
    const Expected expected[] = {
        {d2xx::Call::Write, m_handle, FT_OK, ReadWord(kFifoStatus), {}},
        {d2xx::Call::Read, m_handle, FT_OK, {}, reply},
        {d2xx::Call::Purge, m_handle, FT_OK, {}, {}},
        {d2xx::Call::Write, nullptr, FT_INVALID_HANDLE, {}, {}},
        {d2xx::Call::Close, m_handle, FT_OK, {}, {}},
        {d2xx::Call::OpenEx, again, FT_OK, {}, {}},
    };
    // Stops the test on a wrong count, so the loop cannot index past the recorded calls.
    ASSERT_EQ(seen.calls.size(), std::size(expected));
    for (size_t i = 0; i < std::size(expected); ++i) {
        const d2xx::Transfer &t = seen.calls[i];
        SCOPED_TRACE(std::string("call ") + std::to_string(i) + " " + d2xx::CallName(expected[i].call));
        EXPECT_EQ(t.call, expected[i].call);
        EXPECT_EQ(t.handle, expected[i].handle);
        EXPECT_EQ(t.status, expected[i].status);
        EXPECT_EQ(t.out, expected[i].out);
        EXPECT_EQ(t.in, expected[i].in);
    }
    // The old handle was closed above, so the fixture gets the reopened one.
    m_handle = again;
}

TEST_F(TraceTest, ANullSinkTurnsTheTraceOff) {
    Seen seen;
    d2xx::SetTraceSink(Collect, &seen);
    Send(ReadWord(kFifoStatus));
    // The context stays non-null here: the null function alone must end the trace, leaving just
    // the Write from Send.
    d2xx::SetTraceSink(nullptr, &seen);
    Receive(2);
    EXPECT_EQ(seen.calls.size(), 1u);
}

}  // namespace
}  // namespace d2xx_test
