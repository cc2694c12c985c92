// The serial flash through its chip-select and data registers: signature,
// write enable, page program and chip erase with their busy polling.
#include "d2xx_fixture.h"

namespace d2xx_test {
namespace {

// Drives the flash transaction by transaction: a 0 written to kFlashSelect opens one, command and
// data bytes pass through kFlashData, and a 1 closes it. Status builds on the single-byte helpers,
// and BusyPolls repeats Status until the chip is ready. Programming and erasing need a write
// enable in a transaction of its own first; the tests then poll and look at the cells with
// GetFlash. PageProgram only builds bytes, so its caller has to Send them.
class FlashTest : public D2xxTest {
protected:
    void Select() { Send(WriteByte(kFlashSelect, 0)); }
    void Release() { Send(WriteByte(kFlashSelect, 1)); }
    void SendByte(uint8_t b) { Send(WriteByte(kFlashData, b)); }
    // The zero is a dummy: writing it shifts the chip's next byte in, and the register read then
    // fetches that byte.
    uint8_t ReceiveByte() {
        SendByte(0);
        Send(ReadByte(kFlashData));
        const Bytes b = Receive(1);
        // With no reply, Status returns 0xFF, whose bit 0 reads as busy, so BusyPolls runs on to
        // its cap of 100000 instead of hanging.
        return b.empty() ? 0xFF : b[0];
    }
    uint8_t Status() {
        Select();
        SendByte(0x05);
        const uint8_t s = ReceiveByte();
        Release();
        return s;
    }
    // Status reads until write-in-progress clears; the count of busy ones.
    int BusyPolls() {
        int busy = 0;
        while ((Status() & 1) != 0 && busy < 100000) ++busy;
        return busy;
    }
    void WriteEnable() {
        Select();
        SendByte(0x06);
        Release();
    }
    // The page program transaction of the host, in one write.
    Bytes PageProgram(uint32_t address, const Bytes &data, bool writeEnable = true) {
        Bytes b;
        if (writeEnable) {
            Append(b, WriteByte(kFlashSelect, 0));
            Append(b, WriteByte(kFlashData, 0x06));
            Append(b, WriteByte(kFlashSelect, 1));
        }
        // A second select starts the program command afresh; the release before it has ended the
        // write enable.
        Append(b, WriteByte(kFlashSelect, 0));
        Append(b, WriteByte(kFlashData, 0x02));
        // StreamByte carries no register address, so these bytes rely on the kFlashData write just
        // before them. The address goes high byte first: 0x010000 is sent as 1, 0, 0.
        Append(b, StreamByte(uint8_t(address >> 16)));
        Append(b, StreamByte(uint8_t(address >> 8)));
        Append(b, StreamByte(uint8_t(address)));
        for (uint8_t d : data) Append(b, StreamByte(d));
        Append(b, WriteByte(kFlashSelect, 1));
        return b;
    }
};

TEST_F(FlashTest, SignatureFollowsThreeDummyBytes) {
    Select();
    SendByte(0xAB);
    for (int i = 0; i < 3; ++i) SendByte(0);
    EXPECT_EQ(ReceiveByte(), velmo::vc::kFlashSignature);
    Release();
    EXPECT_EQ(Status(), 0);
}

TEST_F(FlashTest, PageProgramWritesAfterWriteEnableAndIsBusyForItsPolls) {
    Bytes data(256);
    for (size_t i = 0; i < data.size(); ++i) data[i] = uint8_t(i * 7);
    const Bytes page = PageProgram(0x010000, data);
    EXPECT_EQ(page.size(), 542u);
    const Bytes start = {100, 125, 0, 0,   100, 126, 0, 6,  100, 125, 0, 1,  100,
                         125, 0,   0, 100, 126, 0,   2, 96, 1,   96,  0, 96, 0};
    EXPECT_EQ(Bytes(page.begin(), page.begin() + long(start.size())), start);
    Send(page);
    EXPECT_EQ(BusyPolls(), velmo::vc::kFlashPageProgramBusyPolls);
    for (uint32_t i = 0; i < 256; ++i) EXPECT_EQ(velmo::vc::GetFlash(m_id, 0x010000 + i), data[i]);
    EXPECT_EQ(velmo::vc::GetFlash(m_id, 0x010100), 0xFF);
    EXPECT_EQ(Status() & 0x02, 0) << "the write enable latch is used up";
}

TEST_F(FlashTest, PageCutAtTheImagesEndProgramsOnlyItsBytes) {
    // End address 0x01000A: ten data bytes, a write of 50 bytes.
    const Bytes page = PageProgram(0x010000, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10});
    EXPECT_EQ(page.size(), 50u);
    Send(page);
    EXPECT_EQ(BusyPolls(), velmo::vc::kFlashPageProgramBusyPolls);
    for (uint32_t i = 0; i < 10; ++i) EXPECT_EQ(velmo::vc::GetFlash(m_id, 0x010000 + i), i + 1);
    EXPECT_EQ(velmo::vc::GetFlash(m_id, 0x01000A), 0xFF);
    EXPECT_EQ(velmo::vc::GetFlash(m_id, 0x0100FF), 0xFF);
}

TEST_F(FlashTest, PageProgramWithoutWriteEnableChangesNothing) {
    Send(PageProgram(0x000100, {1, 2, 3}, false));
    EXPECT_EQ(BusyPolls(), 0);
    EXPECT_EQ(velmo::vc::GetFlash(m_id, 0x000100), 0xFF);
}

TEST_F(FlashTest, WriteEnableSetsTheLatchBit) {
    WriteEnable();
    EXPECT_EQ(Status(), 0x02);
}

TEST_F(FlashTest, PageProgramStaysInsideItsPageAndOnlyClearsBits) {
    velmo::vc::SetFlash(m_id, 0x0002FE, 0xF0);
    Send(PageProgram(0x0002FE, {0x3C, 0x11, 0x22}));  // the third byte wraps to 0x200
    BusyPolls();
    EXPECT_EQ(velmo::vc::GetFlash(m_id, 0x0002FE), 0x30);
    EXPECT_EQ(velmo::vc::GetFlash(m_id, 0x0002FF), 0x11);
    EXPECT_EQ(velmo::vc::GetFlash(m_id, 0x000200), 0x22);
    EXPECT_EQ(velmo::vc::GetFlash(m_id, 0x000300), 0xFF);
}

TEST_F(FlashTest, ChipEraseSetsEveryByteAndIsBusyForItsPolls) {
    velmo::vc::SetFlash(m_id, 0, 0);
    velmo::vc::SetFlash(m_id, velmo::vc::kFlashBytes - 1, 0x12);
    WriteEnable();
    Select();
    SendByte(0xC7);
    Release();
    EXPECT_EQ(BusyPolls(), velmo::vc::kFlashChipEraseBusyPolls);
    EXPECT_EQ(velmo::vc::GetFlash(m_id, 0), 0xFF);
    EXPECT_EQ(velmo::vc::GetFlash(m_id, velmo::vc::kFlashBytes - 1), 0xFF);
}

TEST_F(FlashTest, BusyChipIgnoresEverythingButReadStatus) {
    Send(PageProgram(0x000000, {0x0F}));
    Send(PageProgram(0x000000, {0x00}));  // while busy: ignored
    BusyPolls();
    EXPECT_EQ(velmo::vc::GetFlash(m_id, 0), 0x0F);
}

TEST_F(FlashTest, UnselectedChipIgnoresItsDataRegister) {
    SendByte(0x06);
    Send(ReadByte(kFlashData));
    EXPECT_EQ(Receive(1), (Bytes{0xFF})) << "nothing drives the line";
    // Had the unselected 0x06 been taken, the latch bit would make this 0x02.
    EXPECT_EQ(Status(), 0) << "no write enable";
}

}  // namespace
}  // namespace d2xx_test
