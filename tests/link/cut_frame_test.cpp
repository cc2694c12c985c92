// Frames the driver takes in part. The controller keeps the whole words of
// a frame that went out and waits for the rest; the library makes up the
// rest with words that fail the frame's checksum, so the controller drops
// the frame and the next one starts on a frame boundary. The call that met
// the cut fails with 4; every call after it is clean.
#include "fault_shim.h"
#include "link_fixture.h"

#include <functional>
#include <string>

namespace velmo::test {
namespace {

using Words = std::vector<uint16_t>;
using Memory = std::vector<uint16_t>;  // every axis's 1024 words

constexpr uint16_t kChannel0 = 128;
constexpr uint16_t kChannel1 = 132;

// The `skip`+1-th write of `bytes` goes out up to byte `cutAt` only.
ShimRule CutWrite(const Bytes &bytes, uint32_t cutAt, int skip = 0, int count = 1) {
    return {vc::Call::Write, bytes, skip, count, FT_OK, false, 0, cutAt};
}

// The `skip`+1-th write of `bytes` moves no byte, with FT_OK.
ShimRule NothingTaken(const Bytes &bytes, int count = 1) { return {vc::Call::Write, bytes, 0, count, FT_OK, false}; }

struct Cut {
    const char *name;
    std::function<int32_t(FT_HANDLE)> call;
    uint16_t channel;  // the frame's channel address
    Words frame;
    uint32_t cutAt;
    Words filler;  // what completes the frame: nothing when no whole word went out
};

const Cut kWrite16{"16-bit write, the header taken",
                   [](FT_HANDLE h) {
                       uint16_t v = 1000;
                       return VELMO_SetParam(h, 2, 5, &v, ACCESS_16, 0);
                   },
                   kChannel0,
                   {0x8805, 0x03E8, 0x8BED},
                   5,
                   {0x0000, 0x8806}};

const Cut kCuts[] = {
    kWrite16,
    {"16-bit write, cut inside the value", kWrite16.call, kChannel0, kWrite16.frame, 7, {0x0000, 0x8806}},
    {"16-bit write, all but the checksum", kWrite16.call, kChannel0, kWrite16.frame, 10, {0x8BEE}},
    {"16-bit write, cut inside the header", kWrite16.call, kChannel0, kWrite16.frame, 3, {}},
    {"32-bit write",
     [](FT_HANDLE h) {
         int32_t v = 0x12345678;
         return VELMO_SetParam(h, 1, 7, &v, ACCESS_32, 0);
     },
     kChannel0,
     {0xA407, 0x5678, 0x1234, 0x0CB3},
     12,
     {0x0000, 0xFA80}},
    {"64-bit write",
     [](FT_HANDLE h) {
         int32_t halves[2] = {0, 1};
         return VELMO_SetParam(h, 0, 300, halves, ACCESS_64, 0);
     },
     kChannel0,
     {0xE12C, 0x0001, 0x0000, 0x0000, 0x0000, 0xE12D},
     5,
     {0x0000, 0x0000, 0x0000, 0x0000, 0xE12D}},
    {"block of 3 words",
     [](FT_HANDLE h) {
         uint16_t words[] = {1, 2, 3};
         return VELMO_SetParam(h, 1, 400, words, ACCESS_BLOCK + 3, 0);
     },
     kChannel0,
     {0xC402, 0xC190, 0x0001, 0x0002, 0x0003, 0x8598},
     10,
     {0x0000, 0x0000, 0x0000, 0x8593}},
    {"trigger on channel 1",
     [](FT_HANDLE h) { return VELMO_SetParam(h, 0, 20, nullptr, ACCESS_TRIGGER, 1); },
     kChannel1,
     {0x4014, 0x4014},
     5,
     {0x4015}},
    {"read request",
     [](FT_HANDLE h) {
         uint16_t v = 0;
         return VELMO_GetParam(h, 2, 5, &v, ACCESS_16, 0);
     },
     kChannel0,
     {0x0805, 0x0805},
     5,
     {0x0806}},
    {"LD on channel 1",
     [](FT_HANDLE h) { return VELMO_LDParamStr(h, "LD tgvel 2 100 200", 1); },
     kChannel1,
     {0xC002, 0xC002, 0x0064, 0x0000, 0x00C8, 0x8130},
     8,
     {0x0000, 0x0000, 0x0000, 0x0000, 0xC003}},
    {"event program's disable",
     [](FT_HANDLE h) { return VELMO_SetEventStr(h, "EV 0 LOGIC gio 1 ffffh 0 ENDEV", 0); },
     kChannel0,
     {0x8059, 0x0000, 0x8059},
     5,
     {0x0000, 0x805A}},
};

// The bytes of one CMD_WRITE_WORD per word.
Bytes WordsTo(uint16_t channel, const Words &words) {
    Bytes out;
    for (uint16_t w : words) {
        const Bytes one = WordWrites(channel, {w});
        out.insert(out.end(), one.begin(), one.end());
    }
    return out;
}

uint32_t ErrorSum(const vc::ProtocolErrors &e) {
    return e.unknownOpcode + e.truncatedCommand + e.emptyRbRead + e.badChecksum + e.unknownAddress + e.cdOverflow +
           e.rbOverflow;
}

class CutFrameTest : public ShimmedLinkTest {
protected:
    // A fresh controller, empty driver queues, an empty log, then the rules.
    void Arm(const std::vector<ShimRule> &rules) {
        ClearShimRules();
        vc::ResetController(m_id);
        VELMO_Purge(m_handle, FT_PURGE_RX | FT_PURGE_TX);
        vc::ClearLog(m_id);
        for (const ShimRule &rule : rules) AddShimRule(rule);
    }

    Memory Snapshot() const {
        Memory memory;
        for (int axis = 0; axis < vc::kAxes; ++axis)
            for (int address = 0; address < vc::kParamWords; ++address)
                memory.push_back(vc::GetParam(m_id, axis, address));
        return memory;
    }

    // Calls of every kind, each of which must succeed as on a controller
    // that met no cut.
    void CleanCalls(const std::string &name) {
        uint16_t word = 0x0123;
        EXPECT_EQ(VELMO_SetParam(m_handle, 0, 0, &word, ACCESS_16, 0), RC_OK) << name;
        int32_t value = -5, back = 0;
        EXPECT_EQ(VELMO_SetParam(m_handle, 1, 7, &value, ACCESS_32, 0), RC_OK) << name;
        EXPECT_EQ(VELMO_GetParam(m_handle, 1, 7, &back, ACCESS_32, 0), RC_OK) << name;
        EXPECT_EQ(back, -5) << name;
        EXPECT_EQ(VELMO_LDParamStr(m_handle, "LD tgvel 2 100 200", 0), RC_OK) << name;
        EXPECT_EQ(VELMO_SetEventStr(m_handle, "EV 0 ADD16 pos encp ENDEV", 0), RC_OK) << name;
    }

    // The memory the clean calls leave on a controller that met no cut.
    Memory Reference() {
        Arm({});
        CleanCalls("reference");
        return Snapshot();
    }
};

TEST_F(CutFrameTest, TheRestOfACutFrameFailsItsChecksum) {
    const Memory reference = Reference();
    for (const Cut &c : kCuts) {
        const Bytes frame = WordsTo(c.channel, c.frame);
        Arm({CutWrite(frame, c.cutAt)});
        const vc::ProtocolErrors before = vc::GetProtocolErrors(m_id);
        EXPECT_EQ(c.call(m_handle), RC_TRANSFER_FAILED) << c.name;
        // The call ends with the part of the frame the driver took, then the
        // filler.
        const Bytes taken(frame.begin(), frame.begin() + c.cutAt);
        const std::vector<Bytes> writes = Writes();
        ASSERT_FALSE(writes.empty()) << c.name;
        if (c.filler.empty()) {
            EXPECT_EQ(writes.back(), taken) << c.name;
        } else {
            ASSERT_GE(writes.size(), 2u) << c.name;
            EXPECT_EQ(writes[writes.size() - 2], taken) << c.name;
            EXPECT_EQ(writes.back(), WordsTo(c.channel, c.filler)) << c.name;
        }
        const vc::ProtocolErrors after = vc::GetProtocolErrors(m_id);
        EXPECT_EQ(after.badChecksum - before.badChecksum, c.filler.empty() ? 0u : 1u) << c.name;
        EXPECT_EQ(after.truncatedCommand - before.truncatedCommand, c.cutAt % 5 != 0 ? 1u : 0u) << c.name;

        ClearShimRules();
        CleanCalls(c.name);
        EXPECT_EQ(ErrorSum(vc::GetProtocolErrors(m_id)), ErrorSum(after)) << c.name;
        EXPECT_EQ(Snapshot(), reference) << c.name;
    }
}

// A filler that is itself cut: the words it lacks go out before anything
// else on the device, at the start of the next call; while the driver takes
// none of them, every call fails with 4 and sends nothing of its own.
TEST_F(CutFrameTest, AFillerThatIsCutIsCompletedBeforeTheNextSend) {
    const Memory reference = Reference();
    const Bytes frame = WordsTo(kChannel0, kWrite16.frame);
    const Bytes filler = WordsTo(kChannel0, kWrite16.filler);
    const Bytes rest = WordsTo(kChannel0, {kWrite16.filler[1]});
    const struct {
        const char *name;
        ShimRule fillerRule;
        Bytes completes;  // the first write of the next call
    } cases[] = {
        {"the filler taken in part", CutWrite(filler, 7), rest},
        {"none of the filler taken", NothingTaken(filler), filler},
    };
    for (const auto &c : cases) {
        Arm({CutWrite(frame, 5), c.fillerRule});
        EXPECT_EQ(kWrite16.call(m_handle), RC_TRANSFER_FAILED) << c.name;
        vc::ClearLog(m_id);
        ClearShimRules();
        CleanCalls(c.name);
        ASSERT_FALSE(Writes().empty()) << c.name;
        EXPECT_EQ(Writes().front(), c.completes) << c.name;
        EXPECT_EQ(Snapshot(), reference) << c.name;
    }

    Arm({CutWrite(frame, 5), NothingTaken(filler, vc::kForever)});
    EXPECT_EQ(kWrite16.call(m_handle), RC_TRANSFER_FAILED);
    vc::ClearLog(m_id);
    uint16_t word = 7;
    EXPECT_EQ(VELMO_SetParam(m_handle, 0, 0, &word, ACCESS_16, 0), RC_TRANSFER_FAILED);
    EXPECT_EQ(VELMO_LDParamStr(m_handle, "LD tgvel 1 5", 0), RC_TRANSFER_FAILED);
    int32_t rc = RC_OK;
    EXPECT_EQ(VELMO_GetRom(m_handle, 5, &rc), 0xFFFF);
    EXPECT_EQ(rc, RC_TRANSFER_FAILED);
    for (const vc::Transfer &t : Log()) EXPECT_TRUE(t.call != vc::Call::Write || t.out.empty());
    ClearShimRules();
    CleanCalls("the filler taken at last");
    EXPECT_EQ(Snapshot(), reference);
}

}  // namespace
}  // namespace velmo::test
