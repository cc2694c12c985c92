// An event program whose load meets a failed send part way: the load ends
// there with that send's code, nothing after it goes out, and the count is
// not written, so the program stays disabled.
#include "fault_shim.h"
#include "link_fixture.h"

namespace velmo::test {
namespace {

// The bytes of the 16-bit write frame of `value` to word `address` of axis
// 0 on channel 0.
Bytes WordFrame(int address, uint16_t value) {
    const auto header = static_cast<uint16_t>(0x8000 + address);
    return WordWrites(128, {header, value, static_cast<uint16_t>(header + value)});
}

using EventLoadFaultTest = ShimmedLinkTest;

TEST_F(EventLoadFaultTest, AFailedSendEndsTheLoadDisabled) {
    // EV 0 LOGIC gio 1 ffffh 0 ENDEV: the disable, words 160 to 165, the count.
    const std::vector<Bytes> load{WordFrame(89, 0),  WordFrame(160, 0xE000), WordFrame(161, 560),
                                  WordFrame(162, 1), WordFrame(163, 0xFFFF), WordFrame(164, 0),
                                  WordFrame(165, 0), WordFrame(89, 1)};
    const struct {
        const char *name;
        size_t failing;  // index into load
        FT_STATUS status;
        bool taken;  // the failing frame reached the controller all the same
        int32_t result;
    } cases[] = {
        {"the opcode word moves no byte", 1, FT_IO_ERROR, false, RC_TRANSFER_FAILED},
        {"word 163 refused but taken", 4, FT_FAILED_TO_WRITE_DEVICE, true, RC_WRITE_FAILED},
        {"word 165 taken with an I/O error", 6, FT_IO_ERROR, true, RC_DEVICE_ERROR},
        {"the count write moves no byte", 7, FT_IO_ERROR, false, RC_TRANSFER_FAILED},
        {"the count write refused but taken", 7, FT_FAILED_TO_WRITE_DEVICE, true, RC_WRITE_FAILED},
    };
    for (const auto &c : cases) {
        ClearShimRules();
        vc::ResetController(m_id);
        ASSERT_EQ(VELMO_SetEventStr(m_handle, "EV 0 ADD16 pos encp ENDEV", 0), RC_OK) << c.name;
        vc::ClearLog(m_id);
        AddShimRule({vc::Call::Write, load[c.failing], 0, 1, c.status, c.taken});
        EXPECT_EQ(VELMO_SetEventStr(m_handle, "EV 0 LOGIC gio 1 ffffh 0 ENDEV", 0), c.result) << c.name;
        // The controller saw the frames up to the failing one, and that one
        // only when it was taken.
        const size_t seen = c.failing + (c.taken ? 1 : 0);
        EXPECT_EQ(Writes(), std::vector<Bytes>(load.begin(), load.begin() + static_cast<long>(seen))) << c.name;
        // A count refused but taken did enable the program: the one case
        // the library cannot undo, and it was written whole.
        EXPECT_EQ(vc::GetParam(m_id, 0, 89), c.failing == 7 && c.taken ? 1 : 0) << c.name;
    }
}

}  // namespace
}  // namespace velmo::test
