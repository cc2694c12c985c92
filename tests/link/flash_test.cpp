// Serial flash: the page program transaction, the signature read, erase and
// the status wait with its failure rules and its bound.
#include "link_fixture.h"

#include <functional>
#include <string>

namespace velmo::test {
namespace {

// Checks the library's flash calls by comparing the bytes of each FT_Write with sequences built
// from the small select, send, receive and release pieces. A page program packs its whole
// transaction into a single write, while the signature read, the erase and the status poll spend
// one write on each step. The log therefore shows where a sequence stopped, and the wait tests
// work out from the write and read counts how many polls ran.
const Bytes kSelect{100, 125, 0, 0};
const Bytes kRelease{100, 125, 0, 1};
Bytes Send(uint8_t byte) { return {100, 126, 0, byte}; }
const Bytes kReceive{68, 126, 0};

// 7 is odd, so the 256 bytes take each value once: page[0] is 3, page[1] is 10 and page[255] is
// 252. A dropped, doubled or shifted byte therefore shows up in the comparison.
std::vector<uint8_t> Page() {
    std::vector<uint8_t> page(256);
    for (size_t i = 0; i < page.size(); ++i) page[i] = static_cast<uint8_t>(i * 7 + 3);
    return page;
}

TEST_F(LinkTest, PageProgramIsOneWrite) {
    const struct {
        const char *name;
        uint32_t address, end;
        size_t dataBytes;
    } cases[] = {
        {"full page", 0x010000, 0x010100, 256},         {"cut at the image end", 0x010000, 0x01000A, 10},
        {"end at the address", 0x010000, 0x010000, 0},  {"end below the address", 0x010000, 0x000001, 0},
        {"end past the page", 0x020000, 0x030000, 256},
    };
    const std::vector<uint8_t> page = Page();
    for (const auto &c : cases) {
        vc::ClearLog(m_id);
        EXPECT_EQ(VELMO_SetEEPROMBlock(m_handle, c.address, c.end, page.data()), RC_OK) << c.name;
        const std::vector<Bytes> writes = Writes();
        ASSERT_EQ(writes.size(), 1u) << c.name;
        Bytes expected{100, 125,
                       0,   0,
                       100, 126,
                       0,   6,
                       100, 125,
                       0,   1,
                       100, 125,
                       0,   0,
                       100, 126,
                       0,   2,
                       96,  static_cast<uint8_t>(c.address >> 16),
                       96,  static_cast<uint8_t>(c.address >> 8),
                       96,  static_cast<uint8_t>(c.address)};
        for (size_t i = 0; i < c.dataBytes; ++i) expected.insert(expected.end(), {96, page[i]});
        expected.insert(expected.end(), kRelease.begin(), kRelease.end());
        EXPECT_EQ(writes[0], expected) << c.name;
        EXPECT_EQ(writes[0].size(), 30 + 2 * c.dataBytes) << c.name;
        ASSERT_EQ(VELMO_EEPWaitForWrite(m_handle), RC_OK) << c.name;
    }
    EXPECT_EQ(vc::GetFlash(m_id, 0x010000), page[0]);
    EXPECT_EQ(vc::GetFlash(m_id, 0x0100FF), page[255]);
}

TEST_F(LinkTest, PageProgramSizes) {
    const std::vector<uint8_t> page = Page();
    ASSERT_EQ(VELMO_SetEEPROMBlock(m_handle, 0x010000, 0x010100, page.data()), RC_OK);
    ASSERT_EQ(VELMO_EEPWaitForWrite(m_handle), RC_OK);
    ASSERT_EQ(VELMO_SetEEPROMBlock(m_handle, 0x010000, 0x01000A, page.data()), RC_OK);
    const std::vector<Bytes> writes = Writes();
    EXPECT_EQ(writes.front().size(), 542u);
    EXPECT_EQ(writes.back().size(), 50u);
}

// A busy chip obeys nothing but Read Status. An instruction that follows a
// page program no status poll has seen finished - another thread's, or one
// whose caller did not wait - first waits for the chip; a caller that
// waited sends it at once.
TEST_F(LinkTest, FlashInstructionsWaitForAProgramNobodyWaitedFor) {
    const std::vector<uint8_t> page = Page();
    const Bytes program = [&] {
        vc::ClearLog(m_id);
        VELMO_SetEEPROMBlock(m_handle, 0x3000, 0x3100, page.data());
        VELMO_EEPWaitForWrite(m_handle);
        return Writes().front();
    }();
    const std::vector<Bytes> poll{kSelect, Send(0x05), Send(0), kReceive, kRelease};
    const std::vector<Bytes> signature{kSelect, Send(0xAB), Send(0), Send(0), Send(0), Send(0), kReceive, kRelease};
    const struct {
        const char *name;
        bool waited;                          // the caller waited after the page program
        std::function<bool(FT_HANDLE)> next;  // true when it did its job
        std::vector<Bytes> nextWrites;        // from its first write on
    } cases[] = {
        {"a second page",
         false,
         [&](FT_HANDLE h) {
             return VELMO_SetEEPROMBlock(h, 0x1100, 0x1200, page.data()) == RC_OK &&
                    vc::GetFlash(m_id, 0x1100) == page[0] && vc::GetFlash(m_id, 0x11FF) == page[255];
         },
         {}},
        {"the signature", false,
         [](FT_HANDLE h) {
             int32_t rc = -1;
             return VELMO_ReadID25(h, &rc) == vc::kFlashSignature && rc == RC_OK;
         },
         signature},
        {"the signature after a wait", true,
         [](FT_HANDLE h) {
             int32_t rc = -1;
             return VELMO_ReadID25(h, &rc) == vc::kFlashSignature && rc == RC_OK;
         },
         signature},
    };
    for (const auto &c : cases) {
        ASSERT_EQ(VELMO_EraseChip(m_handle), RC_OK) << c.name;
        ASSERT_EQ(VELMO_SetEEPROMBlock(m_handle, 0x1000, 0x1100, page.data()), RC_OK) << c.name;
        if (c.waited) {
            ASSERT_EQ(VELMO_EEPWaitForWrite(m_handle), RC_OK) << c.name;
        }
        vc::ClearLog(m_id);
        EXPECT_TRUE(c.next(m_handle)) << c.name;
        EXPECT_EQ(vc::GetFlash(m_id, 0x1000), page[0]) << c.name;
        // Not waited for: the program's three busy polls and the idle one.
        std::vector<Bytes> expected;
        for (int i = 0; !c.waited && i <= vc::kFlashPageProgramBusyPolls; ++i)
            expected.insert(expected.end(), poll.begin(), poll.end());
        const std::vector<Bytes> writes = Writes();
        ASSERT_GE(writes.size(), expected.size()) << c.name;
        EXPECT_EQ(std::vector<Bytes>(writes.begin(), writes.begin() + static_cast<long>(expected.size())), expected)
            << c.name;
        const std::vector<Bytes> rest(writes.begin() + static_cast<long>(expected.size()), writes.end());
        if (c.nextWrites.empty()) {
            ASSERT_EQ(rest.size(), 1u) << c.name;
            EXPECT_EQ(rest[0].size(), program.size()) << c.name;
        } else {
            EXPECT_EQ(rest, c.nextWrites) << c.name;
        }
    }
}

TEST_F(LinkTest, PageProgramRefusesMissingData) {
    EXPECT_EQ(VELMO_SetEEPROMBlock(m_handle, 0x100, 0x101, nullptr), RC_BAD_ARGUMENT);
    // The data past the end is never read.
    EXPECT_EQ(VELMO_SetEEPROMBlock(m_handle, 0x100, 0x100, nullptr), RC_OK);
    // The one write belongs to the second call, so the refused call sent nothing.
    EXPECT_EQ(Writes().size(), 1u);
}

// The library keeps what it must still do on a device in one of 64 slots,
// a slot for one handle at a time: 65 devices share a slot somewhere. A
// page program on each, none waited for, then a signature read on each:
// a device that gives its slot to another has its chip waited for first,
// so no signature read meets a busy chip.
TEST_F(LinkTest, DevicesSharingASlotKeepTheirFlashWaits) {
    constexpr int kDevices = 65;
    const std::vector<uint8_t> page = Page();
    std::vector<std::pair<vc::DeviceId, FT_HANDLE>> devices;
    for (int i = 0; i < kDevices; ++i) {
        const std::string serial = "VS" + std::to_string(100000 + i);
        const vc::DeviceId id = vc::AddController({"Velmo Virtual Controller", serial, 0x0200u + i});
        FT_HANDLE h = nullptr;
        ASSERT_EQ(VELMO_OpenEx(const_cast<char *>(serial.c_str()), FT_OPEN_BY_SERIAL_NUMBER, &h), RC_OK) << serial;
        devices.emplace_back(id, h);
    }
    for (const auto &[id, h] : devices) ASSERT_EQ(VELMO_SetEEPROMBlock(h, 0x2000, 0x2100, page.data()), RC_OK);
    for (const auto &[id, h] : devices) {
        int32_t rc = -1;
        EXPECT_EQ(VELMO_ReadID25(h, &rc), vc::kFlashSignature) << id;
        EXPECT_EQ(rc, RC_OK) << id;
        EXPECT_EQ(vc::GetFlash(id, 0x20FF), page[255]) << id;
        VELMO_Close(h);
    }
}

TEST_F(LinkTest, SignatureReadIsByteByByte) {
    int32_t rc = -1;
    EXPECT_EQ(VELMO_ReadID25(m_handle, &rc), vc::kFlashSignature);
    EXPECT_EQ(rc, RC_OK);
    EXPECT_EQ(Writes(),
              (std::vector<Bytes>{kSelect, Send(0xAB), Send(0), Send(0), Send(0), Send(0), kReceive, kRelease}));
    EXPECT_EQ(Count(vc::Call::Read), 1);
}

TEST_F(LinkTest, EraseIsWriteEnableChipEraseThenPolls) {
    // Starts the byte at 0x00, so that the 0xFF checked at the end shows the erase took effect.
    vc::SetFlash(m_id, 0x1234, 0x00);
    ASSERT_EQ(VELMO_EraseChip(m_handle), RC_OK);
    const std::vector<Bytes> writes = Writes();
    const std::vector<Bytes> erase{kSelect, Send(0x06), kRelease, kSelect, Send(0xC7), kRelease};
    const std::vector<Bytes> poll{kSelect, Send(0x05), Send(0), kReceive, kRelease};
    ASSERT_GE(writes.size(), erase.size() + poll.size());
    EXPECT_EQ(std::vector<Bytes>(writes.begin(), writes.begin() + 6), erase);
    EXPECT_EQ(std::vector<Bytes>(writes.end() - 5, writes.end()), poll);
    // The number of polls is left open, but the writes after the erase commands must divide into
    // whole polls of 5.
    EXPECT_EQ((writes.size() - erase.size()) % poll.size(), 0u);
    EXPECT_EQ(vc::GetFlash(m_id, 0x1234), 0xFF);
}

TEST_F(LinkTest, FlashWaitPollsWhileBusy) {
    vc::FlashBusy(m_id, 5);
    EXPECT_EQ(VELMO_EEPWaitForWrite(m_handle), RC_OK);
    // Five polls read busy and use up the spell; the sixth reads idle and ends the wait.
    EXPECT_EQ(Count(vc::Call::Read), 6);
}

TEST_F(LinkTest, FlashWaitPassesOverTwoFailedPolls) {
    // Each failed poll ends at its select; the third poll goes through.
    vc::InjectStatus(m_id, vc::Call::Write, FT_IO_ERROR, 2, true);
    EXPECT_EQ(VELMO_EEPWaitForWrite(m_handle), RC_OK);
    EXPECT_EQ(Count(vc::Call::Write), 2 + 5);
    EXPECT_EQ(Count(vc::Call::Read), 1);
}

TEST_F(LinkTest, FlashWaitEndsOnTheThirdFailedPoll) {
    vc::InjectStatus(m_id, vc::Call::Write, FT_IO_ERROR, 2, true);
    // Two polls fail at their select and the third at its read, so failures of different kinds
    // count towards the same limit. The single read shows that no fourth poll followed.
    vc::InjectShortRead(m_id, 0, 1);
    EXPECT_EQ(VELMO_EEPWaitForWrite(m_handle), RC_TRANSFER_FAILED);
    EXPECT_EQ(Count(vc::Call::Read), 1);
}

// A chip that stays busy: the wait ends with 12 after exactly its bound of
// 2^21 polls, which use up a busy spell of that many status reads.
TEST_F(LinkTest, FlashWaitIsBounded) {
    constexpr int kBound = 1 << 21;
    const std::vector<Bytes> poll{kSelect, Send(0x05), Send(0), kReceive, kRelease};

    // The spell is exactly as long as the bound, which also catches one poll too many: that poll
    // would find the chip idle and return RC_OK.
    vc::FlashBusy(m_id, kBound);
    EXPECT_EQ(VELMO_EEPWaitForWrite(m_handle), RC_NOT_ACKNOWLEDGED);
    const std::vector<Bytes> writes = Writes();
    ASSERT_GE(writes.size(), poll.size());
    EXPECT_EQ(std::vector<Bytes>(writes.end() - 5, writes.end()), poll);

    // Not one poll fewer: the next wait finds the chip idle at once.
    vc::ClearLog(m_id);
    EXPECT_EQ(VELMO_EEPWaitForWrite(m_handle), RC_OK);
    EXPECT_EQ(Count(vc::Call::Read), 1);
}

}  // namespace
}  // namespace velmo::test
