// ROM window, reset register and the counters of protocol errors.
#include "d2xx_fixture.h"

namespace d2xx_test {
namespace {

class RegistersTest : public D2xxTest {};

TEST_F(RegistersTest, RomWordIsReadThroughTheSelectAndWsAddresses) {
    velmo::vc::SetRom(m_id, 5, 0xABCD);
    // Select written twice, then the read of 140: 13 bytes in one write.
    const Bytes getRom = {101, 136, 0, 5, 128, 101, 136, 0, 5, 128, 69, 140, 0};
    Send(getRom);
    EXPECT_EQ(Receive(2), (Bytes{0xCD, 0xAB}));
    // After the one ROM access, 140 is the WS status again.
    EXPECT_EQ(WsStatus(), 0);
}

TEST_F(RegistersTest, RomWordIsWrittenBySelectThenDataInTwoWrites) {
    Send(WriteWord(kFifoStatus, 0xFFFF));  // ROM word 32767
    Send(WriteWord(kFrameStatus, 0x1234));
    EXPECT_EQ(velmo::vc::GetRom(m_id, 32767), 0x1234);
    // The select arms one access only: a second data word goes nowhere.
    Send(WriteWord(kFrameStatus, 0x5678));
    EXPECT_EQ(velmo::vc::GetRom(m_id, 32767), 0x1234);
    EXPECT_EQ(velmo::vc::GetProtocolErrors(m_id).unknownAddress, 1u);
    // Select 0x8000 is ROM word 0.
    Send(WriteWord(kFifoStatus, 0x8000));
    Send(WriteWord(kFrameStatus, 0x0042));
    EXPECT_EQ(velmo::vc::GetRom(m_id, 0), 0x0042);
}

TEST_F(RegistersTest, StartIfifoIsNoRomSelect) {
    velmo::vc::SetRom(m_id, 0, 0x7777);
    Send(WriteWord(kFifoStatus, 0));
    EXPECT_EQ(WsStatus(), 0);
}

TEST_F(RegistersTest, ResetRegisterBringsBackThePowerOnParameters) {
    const uint16_t maxvelAtPowerOn = velmo::vc::GetParam(m_id, 1, 9);  // low word of maxvel
    ASSERT_NE(maxvelAtPowerOn, 0);
    velmo::vc::SetRom(m_id, 9, 0x9999);
    Send(FrameBytes(kChannel0, {0x8000 + 1024 + 360, 5}));
    Send(FrameBytes(kChannel0, {0x8000 + 1024 + 9, uint16_t(maxvelAtPowerOn + 1)}));
    Send(WriteByte(kReset, 0x11));  // anything but 0x5A does nothing
    EXPECT_EQ(velmo::vc::GetParam(m_id, 1, 360), 5);
    Send(WriteByte(kReset, 0x5A));
    EXPECT_EQ(velmo::vc::GetParam(m_id, 1, 360), 0);
    EXPECT_EQ(velmo::vc::GetParam(m_id, 1, 9), maxvelAtPowerOn);
    EXPECT_EQ(velmo::vc::GetRom(m_id, 9), 0x9999) << "the ROM is kept";
}

TEST_F(RegistersTest, ProtocolErrorsAreCountedNotFatal) {
    Bytes bytes = {0x00, 0xFF};    // two bytes that start no command
    Append(bytes, ReadWord(300));  // an address with no role: reads 0
    Append(bytes, WriteByte(300, 7));
    Append(bytes, ReadWord(kChannel0));  // empty RB FIFO: reads 0
    Append(bytes, {101, 128, 0});        // cut off
    Send(bytes);
    EXPECT_EQ(Receive(8), (Bytes{0, 0, 0, 0}));
    const velmo::vc::ProtocolErrors e = velmo::vc::GetProtocolErrors(m_id);
    EXPECT_EQ(e.unknownOpcode, 2u);
    EXPECT_EQ(e.unknownAddress, 2u);
    EXPECT_EQ(e.emptyRbRead, 1u);
    EXPECT_EQ(e.truncatedCommand, 1u);
    EXPECT_EQ(velmo::vc::CdFifoWords(m_id, 0), 0) << "the cut-off word never arrived";
    // The controller still answers.
    EXPECT_EQ(FifoStatus(), 0x0A00);
}

TEST_F(RegistersTest, BusCommandDecoderDropsATruncatedTail) {
    Bytes bytes = WriteByte(300, 7);
    Append(bytes, StreamByte(9));
    Append(bytes, ReadDword(kChannel1));
    Append(bytes, {101, 128});
    const auto commands = velmo::vc::DecodeBusCommands(bytes);
    ASSERT_EQ(commands.size(), 3u);
    EXPECT_EQ(commands[0].opcode, 100);
    EXPECT_EQ(commands[0].address, 300);
    EXPECT_EQ(commands[0].value, 7);
    EXPECT_EQ(commands[1].opcode, 96);
    EXPECT_EQ(commands[1].address, 0);
    EXPECT_EQ(commands[1].value, 9);
    EXPECT_EQ(commands[2].opcode, 70);
    EXPECT_EQ(commands[2].address, 132);
}

}  // namespace
}  // namespace d2xx_test
