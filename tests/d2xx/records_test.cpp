// What a virtual controller's log keeps at each capacity, and that a call
// gets its full record whenever a log or the trace wants it, also while
// the other one is off.
#include "d2xx_fixture.h"
#include "velmo_d2xx_record.h"

#include <string>

namespace d2xx_test {
namespace {

namespace d2xx = velmo::d2xx;
namespace vc = velmo::vc;

void Collect(const d2xx::Transfer &t, void *context) {
    static_cast<std::vector<d2xx::Transfer> *>(context)->push_back(t);
}

class RecordsTest : public D2xxTest {
protected:
    void TearDown() override {
        d2xx::SetTraceSink(nullptr, nullptr);
        D2xxTest::TearDown();
    }
    // Three exchanges: a write of a status read, its read, a purge.
    void Exchange() {
        Send(ReadWord(kFifoStatus));
        Receive(2);
        ASSERT_EQ(FT_Purge(m_handle, FT_PURGE_RX), FT_OK);
    }
};

TEST_F(RecordsTest, TheLogKeepsTheLastEntriesOfItsCapacity) {
    struct Case {
        size_t capacity;
        std::vector<vc::Call> kept;  // after two exchanges
    };
    const Case cases[] = {
        {0, {}},
        {1, {vc::Call::Purge}},
        {4, {vc::Call::Purge, vc::Call::Write, vc::Call::Read, vc::Call::Purge}},
        {vc::kDefaultLogCapacity,
         {vc::Call::Write, vc::Call::Read, vc::Call::Purge, vc::Call::Write, vc::Call::Read, vc::Call::Purge}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE("capacity " + std::to_string(c.capacity));
        vc::ClearLog(m_id);
        vc::SetLogCapacity(m_id, c.capacity);
        Exchange();
        Exchange();
        std::vector<vc::Call> calls;
        for (const vc::Transfer &t : vc::GetLog(m_id)) calls.push_back(t.call);
        EXPECT_EQ(calls, c.kept);
    }
}

TEST_F(RecordsTest, ALowerCapacityDropsTheOldestAndTheKeptStillHaveTheirBytes) {
    Exchange();
    vc::SetLogCapacity(m_id, 2);
    const std::vector<vc::Transfer> log = vc::GetLog(m_id);
    ASSERT_EQ(log.size(), 2u);
    EXPECT_EQ(log[0].call, vc::Call::Read);
    EXPECT_EQ(log[0].in.size(), 2u);
    EXPECT_EQ(log[1].call, vc::Call::Purge);
    Send(ReadWord(kFifoStatus));
    const std::vector<vc::Transfer> after = vc::GetLog(m_id);
    ASSERT_EQ(after.size(), 2u);
    EXPECT_EQ(after[1].out, ReadWord(kFifoStatus));
}

TEST_F(RecordsTest, TheTraceSeesTheBytesOfACallWhileTheLogIsOff) {
    vc::SetLogCapacity(m_id, 0);
    std::vector<d2xx::Transfer> seen;
    d2xx::SetTraceSink(Collect, &seen);
    Send(ReadWord(kFifoStatus));
    const Bytes reply = Receive(2);
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_EQ(seen[0].out, ReadWord(kFifoStatus));
    EXPECT_EQ(seen[1].in, reply);
    EXPECT_TRUE(vc::GetLog(m_id).empty());
}

TEST_F(RecordsTest, StrayCallsAreLoggedWhileTheControllersLogIsOff) {
    vc::SetLogCapacity(m_id, 0);
    ASSERT_EQ(FT_Close(m_handle), FT_OK);
    vc::ClearStrayLog();
    uint8_t request[] = {69, 136, 0};
    DWORD done = 0;
    EXPECT_EQ(FT_Write(m_handle, request, sizeof request, &done), FT_INVALID_HANDLE);
    const std::vector<vc::Transfer> stray = vc::GetStrayLog();
    ASSERT_EQ(stray.size(), 1u);
    EXPECT_EQ(stray[0].handle, m_handle);
    EXPECT_EQ(stray[0].arg1, sizeof request);
    char serial[] = "VV000001";
    ASSERT_EQ(FT_OpenEx(serial, FT_OPEN_BY_SERIAL_NUMBER, &m_handle), FT_OK);
}

TEST_F(RecordsTest, ResetAllGivesTheLogItsDefaultCapacity) {
    vc::SetLogCapacity(m_id, 0);
    vc::ResetAll();
    const vc::DeviceId id = vc::DefaultController();
    FT_HANDLE h = nullptr;
    char serial[] = "VV000001";
    ASSERT_EQ(FT_OpenEx(serial, FT_OPEN_BY_SERIAL_NUMBER, &h), FT_OK);
    EXPECT_EQ(vc::GetLog(id).size(), 1u) << "the open is logged";
    FT_Close(h);
    m_id = id;
    ASSERT_EQ(FT_OpenEx(serial, FT_OPEN_BY_SERIAL_NUMBER, &m_handle), FT_OK);
}

}  // namespace
}  // namespace d2xx_test
