// Raw register, FIFO and ROM access, reset, IFIFO start and bit reversal.
#include "link_fixture.h"

namespace velmo::test {
namespace {

// Words go out low byte first: 300 becomes 44, 1 and 0x1234 becomes 52, 18. A ROM select carries
// the index with bit 15 set, so 5 is sent as 0x8005, bytes 5 and 128, and 32768, which is that bit
// alone, falls back to word 0.
TEST_F(LinkTest, RegisterSequencesSendTheirBytes) {
    const struct {
        const char *name;
        int32_t (*invoke)(FT_HANDLE);
        // One entry per driver write, so the grouping is checked too: GetRom sends 13 bytes at
        // once, SetRom two writes of 5.
        std::vector<Bytes> writes;
    } cases[] = {
        {"Reset", [](FT_HANDLE h) { return VELMO_Reset(h); }, {{100, 127, 0, 90}}},
        {"StartIFIFO", [](FT_HANDLE h) { return VELMO_StartIFIFO(h); }, {{101, 136, 0, 0, 0}}},
        {"SetFIFOByteData 300, 7", [](FT_HANDLE h) { return VELMO_SetFIFOByteData(h, 300, 7); }, {{100, 44, 1, 7}}},
        {"SetWordData 0x1234 on channel 1",
         [](FT_HANDLE h) { return VELMO_SetWordData(h, 0x1234, 1); },
         {{101, 132, 0, 52, 18}}},
        {"GetRom 5",
         [](FT_HANDLE h) {
             int32_t rc = -1;
             VELMO_GetRom(h, 5, &rc);
             return rc;
         },
         {{101, 136, 0, 5, 128, 101, 136, 0, 5, 128, 69, 140, 0}}},
        {"SetRom 32767 selects 0xFFFF",
         [](FT_HANDLE h) { return VELMO_SetRom(h, 32767, 0xABCD); },
         {{101, 136, 0, 0xFF, 0xFF}, {101, 140, 0, 0xCD, 0xAB}}},
        {"SetRom 32768 selects word 0",
         [](FT_HANDLE h) { return VELMO_SetRom(h, 32768, 1); },
         {{101, 136, 0, 0, 0x80}, {101, 140, 0, 1, 0}}},
    };
    for (const auto &c : cases) {
        // Without this, Writes() would also return the bytes of the cases before.
        vc::ClearLog(m_id);
        EXPECT_EQ(c.invoke(m_handle), RC_OK) << c.name;
        EXPECT_EQ(Writes(), c.writes) << c.name;
    }
}

TEST_F(LinkTest, RomWordsReadAndWrite) {
    vc::SetRom(m_id, 5, 0xBEEF);
    int32_t rc = -1;
    EXPECT_EQ(VELMO_GetRom(m_handle, 5, &rc), 0xBEEF);
    EXPECT_EQ(rc, RC_OK);
    // The result code pointer is optional; the word is returned either way.
    EXPECT_EQ(VELMO_GetRom(m_handle, 5, nullptr), 0xBEEF);

    ASSERT_EQ(VELMO_SetRom(m_handle, 32767, 0x1357), RC_OK);
    EXPECT_EQ(vc::GetRom(m_id, 32767), 0x1357);
}

TEST_F(LinkTest, FailedRomSelectSendsNoDataWord) {
    // Takes 2 of the 5 select bytes, once. SetRom must stop there, since a data word sent after a
    // broken select could land in the wrong ROM word.
    vc::InjectShortWrite(m_id, 2, 1);
    EXPECT_EQ(VELMO_SetRom(m_handle, 9, 0x1111), RC_TRANSFER_FAILED);
    EXPECT_EQ(Count(vc::Call::Write), 1);
    EXPECT_EQ(vc::GetRom(m_id, 9), 0);
}

TEST_F(LinkTest, RawWordsPassThroughTheChannelFifos) {
    vc::PutStaleWords(m_id, 1, {0x4321});
    int32_t rc = -1;
    EXPECT_EQ(VELMO_GetWordData(m_handle, 1, &rc), 0x4321);
    EXPECT_EQ(rc, RC_OK);
    ASSERT_EQ(VELMO_SetWordData(m_handle, 0x0102, 0), RC_OK);
    EXPECT_EQ(vc::CdFifoWords(m_id, 0), 1);
}

TEST(Reverse, MirrorsTheLowByte) {
    const struct {
        int value;
        uint8_t reversed;
    } cases[] = {{0, 0},    {1, 128},    {2, 64},      {3, 192},  {0x12, 0x48},
                 {0x80, 1}, {0xFF, 255}, {0x1FF, 255}, {-1, 255}, {0x100, 0}};
    for (const auto &c : cases) EXPECT_EQ(VELMO_Reverse(c.value), c.reversed) << c.value;
    // Mirroring twice gives the input back only up to 255, because higher bits are dropped.
    for (int i = 0; i < 256; ++i) EXPECT_EQ(VELMO_Reverse(VELMO_Reverse(i)), i);
}

}  // namespace
}  // namespace velmo::test
