// Frames on both command channels, sent as bytes and read back as bytes.
#include "d2xx_fixture.h"

namespace d2xx_test {
namespace {

using velmo::vc::GetParam;

class FramesTest : public D2xxTest {};

TEST_F(FramesTest, SixteenBitWriteOfTheWorkedExampleIsStored) {
    // Value 1000 to address 5 of axis 2 on channel 0.
    const Bytes frame = {101, 128, 0, 5, 136, 101, 128, 0, 232, 3, 101, 128, 0, 237, 139};
    EXPECT_EQ(frame, FrameBytes(kChannel0, {0x8805, 1000}));
    Send(frame);
    EXPECT_EQ(GetParam(id, 2, 5), 1000);
    EXPECT_EQ(WsStatus(), 0);
    const auto frames = velmo::vc::DecodeFrames(velmo::vc::GetLog(id));
    ASSERT_EQ(frames.size(), 1u);
    EXPECT_EQ(frames[0].kind, velmo::vc::FrameKind::Write16);
    EXPECT_EQ(frames[0].axis, 2);
    EXPECT_EQ(frames[0].address, 5);
    EXPECT_TRUE(frames[0].checksumGood);
}

TEST_F(FramesTest, ReadRequestIsAnsweredWithDataAndChecksum) {
    velmo::vc::SetParam(id, 2, 5, 1000);
    Send(FrameBytes(kChannel0, {0x0805}, true));   // H, H
    EXPECT_EQ(WsStatus(), 0);
    EXPECT_EQ(FifoStatus() & 0x0800, 0);   // channel 0 RB not empty
    Send(ReadWord(kChannel0));
    EXPECT_EQ(Receive(2), (Bytes{232, 3}));
    Send(ReadWord(kChannel0));
    EXPECT_EQ(Receive(2), (Bytes{0xED, 0x0B}));   // 0x0805 + 0x03E8
    EXPECT_NE(FifoStatus() & 0x0800, 0);
}

}  // namespace
}  // namespace d2xx_test
