// The event verb's count of the library's sends, through its notifications
// (a pipe on POSIX, window messages on Windows), against the writes the
// virtual controller saw.
#include "console_fixture.h"
#include "send_counter.h"

namespace velmo::console {
namespace {

class SendCount : public Console {
protected:
    void SetUp() override {
        Console::SetUp();
        ASSERT_EQ(VELMO_Open(0, &m_handle), RC_OK);
        vc::ClearLog(vc::DefaultController());
    }
    void TearDown() override {
        VELMO_Close(m_handle);
        Console::TearDown();
    }
    size_t Writes() const { return vc::Writes(vc::GetLog(vc::DefaultController())).size(); }

    FT_HANDLE m_handle = nullptr;
};

TEST_F(SendCount, EveryWriteOfAnEventProgramIsCountedAndNothingElse) {
    const struct {
        const char *program;
        int32_t code;
        bool sent;  // the load sends frames before it ends
    } cases[] = {
        {"EV 0 ADD16 pos encp ENDEV", RC_OK, true},
        {"EV 0 ADD16 pos ENDEV", RC_BAD_ARGUMENT, false},            // the grammar check refuses it
        {"EV 0 IFZ COPY tgpos 5 pos ENDEV", RC_BAD_ARGUMENT, true},  // refused while loading
    };
    for (const auto &c : cases) {
        vc::ClearLog(vc::DefaultController());
        SendCounter counter;
        EXPECT_EQ(VELMO_SetEventStr(m_handle, c.program, 0), c.code) << c.program;
        const long sends = counter.Sends();
        EXPECT_EQ(sends, static_cast<long>(Writes())) << c.program;
        EXPECT_EQ(sends > 0, c.sent) << c.program << ": " << sends;
        EXPECT_EQ(counter.Sends(), 0) << c.program << ": counted twice";
    }
}

TEST_F(SendCount, ACounterCountsOnlyTheSendsOfItsOwnLifetime) {
    {
        SendCounter earlier;
        ASSERT_EQ(VELMO_SetEventStr(m_handle, "EV 0 ADD16 pos encp ENDEV", 0), RC_OK);
    }
    ASSERT_EQ(VELMO_SetEventStr(m_handle, "EV 1 ADD16 pos encp ENDEV", 0), RC_OK);  // with no counter
    vc::ClearLog(vc::DefaultController());
    SendCounter counter;
    EXPECT_EQ(counter.Sends(), 0);
    EXPECT_EQ(VELMO_WRParamStr(m_handle, "wr tgvel 5 0", 0), RC_OK);
    const long sends = counter.Sends();
    EXPECT_GT(sends, 0);
    EXPECT_EQ(sends, static_cast<long>(Writes()));
}

}  // namespace
}  // namespace velmo::console
