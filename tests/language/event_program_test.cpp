// Event programs: the checking pass, the frames of the encoding pass and
// the enable word around them.
#include "language_fixture.h"

#include <iterator>
#include <string>
#include <vector>

namespace velmo::test {
namespace {

using EventPrograms = LanguageTest;

// The 16-bit write frames of a program, as "address=value" on one axis and channel.
std::vector<std::string> Words(const std::vector<vc::Frame> &frames, int channel, int axis) {
    std::vector<std::string> out;
    for (const vc::Frame &frame : frames) {
        // Kind, channel, axis and checksum are checked here, because the returned strings carry
        // only address and value. These are expectations and not assertions, so the list is
        // completed and the caller's comparison still shows the whole program.
        EXPECT_EQ(frame.kind, vc::FrameKind::Write16);
        EXPECT_EQ(frame.channel, channel);
        EXPECT_EQ(frame.axis, axis);
        EXPECT_TRUE(frame.checksumGood);
        char text[32];
        // DEAD stands in for a frame without a data word, which keeps the read inside the vector
        // and makes the comparison fail visibly.
        std::snprintf(text, sizeof text, "%d=%04X", frame.address, frame.data.empty() ? 0xDEAD : frame.data[0]);
        out.push_back(text);
    }
    return out;
}

struct Program {
    // The axis is the one expected in the frames, not the text's target: a global program is sent
    // on axis 0.
    const char *text;
    int axis;
    std::vector<std::string> words;
};

TEST_F(EventPrograms, WorkedExample) {
    // The slot's first word combines operation and condition. The next words are the addresses of
    // the operands, pos at 112 (0070) and encp at 100 (0064). Word 165 would hold a third operand
    // and is zero without one. The count 1 in word 89 comes last, so the program is enabled only
    // when its slot is complete.
    ASSERT_EQ(VELMO_SetEventStr(m_handle, "EV 1\nIFNZ SUB32 pos encp\nENDEV", 0), RC_OK);
    EXPECT_EQ(Words(vc::DecodeFrames(vc::GetLog(m_id)), 0, 1),
              (std::vector<std::string>{"89=0000", "160=1206", "161=0070", "162=0064", "163=0000", "164=0000",
                                        "165=0000", "89=0001"}));
    // Each frame is its own USB write of three CMD_WRITE_WORD commands to
    // channel address 128 (header, value, checksum); nothing else is sent.
    struct Frame {
        // The header is 0x8000, plus 0x400 for axis 1, plus the address: word 89 (0x59) gives
        // 0x8459 and word 160 (0xA0) gives 0x84A0. The checksum is header plus value, as in 0x84A0
        // + 0x1206 = 0x96A6.
        uint16_t header, value, checksum;
    } frames[] = {
        {0x8459, 0x0000, 0x8459},  // word 89 of axis 1: the program is disabled
        {0x84A0, 0x1206, 0x96A6}, {0x84A1, 0x0070, 0x8511}, {0x84A2, 0x0064, 0x8506}, {0x84A3, 0x0000, 0x84A3},
        {0x84A4, 0x0000, 0x84A4}, {0x84A5, 0x0000, 0x84A5}, {0x8459, 0x0001, 0x845A},  // the count
    };
    const std::vector<vc::Transfer> log = vc::GetLog(m_id);
    // An assertion, because the loop below indexes the expected frames by the length of the log.
    ASSERT_EQ(log.size(), std::size(frames));
    for (size_t i = 0; i < log.size(); ++i) {
        SCOPED_TRACE(i);
        std::vector<uint8_t> bytes;
        for (const uint16_t word : {frames[i].header, frames[i].value, frames[i].checksum}) {
            // The low byte goes first, so the header 0x8459 ends its command with 0x59, 0x84.
            bytes.insert(bytes.end(), {101, 128, 0, static_cast<uint8_t>(word), static_cast<uint8_t>(word >> 8)});
        }
        EXPECT_EQ(log[i].call, vc::Call::Write);
        EXPECT_EQ(log[i].out, bytes);
    }
    EXPECT_EQ(vc::GetParam(m_id, 1, 89), 1);
    EXPECT_EQ(vc::GetParam(m_id, 1, 160), 0x1206);
}

TEST_F(EventPrograms, FormsTargetsAndOpcodes) {
    // A target of 0 to 3 selects words 89 and 160 onwards of that axis; G, -1 and x select the
    // global words 489 and 256 onwards. An empty program still sends both writes of the enable
    // word, the second being the count 0. The number forms differ by operation: COPY reads 10h as
    // decimal ten (000A), while LOGIC reads ffffh as hexadecimal and keeps the low 16 bits of
    // 12345h (2345).
    const Program cases[] = {
        {"EV 0 ENDEV", 0, {"89=0000", "89=0000"}},
        {"EV G ENDEV", 0, {"489=0000", "489=0000"}},
        {"EV -1 ENDEV", 0, {"489=0000", "489=0000"}},
        {"EV x ENDEV", 0, {"489=0000", "489=0000"}},
        {"EV 03 ENDEV", 3, {"89=0000", "89=0000"}},
        {"EV G ADD16 tgvel dist tgpos ENDEV",
         0,
         {"489=0000", "256=8000", "257=0002", "258=0005", "259=0000", "260=0000", "261=0007", "489=0001"}},
        {"EV G ADD16 tgvel dist ENDEV",
         0,
         {"489=0000", "256=8000", "257=0002", "258=0005", "259=0000", "260=0000", "261=0000", "489=0001"}},
        {"EV 2 COPY tgpos 1024 pos ENDEV",
         2,
         {"89=0000", "160=D000", "161=0007", "162=0400", "163=0000", "164=0000", "165=0070", "89=0001"}},
        {"EV 2 COPY tgpos 10h pos ENDEV",
         2,
         {"89=0000", "160=D000", "161=0007", "162=000A", "163=0000", "164=0000", "165=0070", "89=0001"}},
        {"EV 0 LOGIC gio 1 ffffh 0 ENDEV",
         0,
         {"89=0000", "160=E000", "161=0230", "162=0001", "163=FFFF", "164=0000", "165=0000", "89=0001"}},
        {"EV 0 LOGIC gio 1 ffffh 12345h gid ENDEV",
         0,
         {"89=0000", "160=E000", "161=0230", "162=0001", "163=FFFF", "164=2345", "165=0231", "89=0001"}},
        {"EV 0 @GE SUB16 pos encp ENDEV",
         0,
         {"89=0000", "160=1901", "161=0070", "162=0064", "163=0000", "164=0000", "165=0000", "89=0001"}},
        // operand 3 present when the next token is a name; otherwise the next instruction begins
        {"EV 1 ADD32 pos encp tgpos MUL32H pos encp ENDEV",
         1,
         {"89=0000", "160=8004", "161=0070", "162=0064", "163=0000", "164=0000", "165=0007", "166=A008", "167=0070",
          "168=0064", "169=0000", "170=0000", "171=0000", "89=0002"}},
        // text after ENDEV is ignored, even when it is not valid
        {"EV 0 ENDEV ENDEV EV @Q nonsense -1", 0, {"89=0000", "89=0000"}},
    };
    for (const Program &c : cases) {
        SCOPED_TRACE(c.text);
        // The log gathers frames across calls, so without this each case would also see those of
        // the cases before it.
        vc::ClearLog(m_id);
        EXPECT_EQ(VELMO_SetEventStr(m_handle, c.text, 0), RC_OK);
        EXPECT_EQ(Words(vc::DecodeFrames(vc::GetLog(m_id)), 0, c.axis), c.words);
    }
}

TEST_F(EventPrograms, EveryOperationAndCondition) {
    struct Opcode {
        const char *instruction;
        // A condition drops the top bit of the operation's word and adds its own bits: SUB32 is
        // 9004, so IFGE SUB32 is 1004 + 0101 = 1105. The @ form adds 0800 to that, giving 1905.
        uint16_t word0;
    } cases[] = {
        {"ADD16 pos encp", 0x8000},      {"ADD32 pos encp", 0x8004},       {"SUB16 pos encp", 0x9000},
        {"SUB32 pos encp", 0x9004},      {"MUL16A pos encp", 0xA000},      {"MUL32L pos encp", 0xA004},
        {"MUL32H pos encp", 0xA008},     {"MUL32A pos encp", 0xA00C},      {"DIV64 pos encp", 0xB000},
        {"COPY pos 1 encp", 0xD000},     {"LOGIC pos 1 2 3", 0xE000},      {"IFZ ADD16 pos encp", 0x0200},
        {"IFNZ ADD32 pos encp", 0x0206}, {"IFG SUB16 pos encp", 0x1303},   {"IFGE SUB32 pos encp", 0x1105},
        {"IFL MUL16A pos encp", 0x2100}, {"IFLE MUL32L pos encp", 0x2304}, {"@Z ADD16 pos encp", 0x0A00},
        {"@NZ ADD32 pos encp", 0x0A06},  {"@G SUB16 pos encp", 0x1B03},    {"@GE SUB32 pos encp", 0x1905},
        {"@L MUL16A pos encp", 0x2900},  {"@LE MUL32L pos encp", 0x2B04},
    };
    for (const Opcode &c : cases) {
        SCOPED_TRACE(c.instruction);
        vc::ClearLog(m_id);
        const std::string program = std::string("EV 0 ") + c.instruction + " ENDEV";
        ASSERT_EQ(VELMO_SetEventStr(m_handle, program.c_str(), 1), RC_OK);
        const std::vector<vc::Frame> frames = vc::DecodeFrames(vc::GetLog(m_id));
        // One instruction makes eight frames: the disable, six slot words and the count. The
        // assertion guards the reads of frames[1], the slot's first word.
        ASSERT_EQ(frames.size(), 8u);
        EXPECT_EQ(frames[1].channel, 1);
        EXPECT_EQ(frames[1].address, 160);
        EXPECT_EQ(frames[1].data, std::vector<uint16_t>{c.word0});
    }
}

TEST_F(EventPrograms, CheckingPassRefusesBeforeAnyFrame) {
    const std::string tooLong(128, 'x');
    // Several entries stand just outside an accepted form: COPY takes 1024 but neither 0 nor 1025,
    // the targets end at 3, and LOGIC takes hexadecimal only with the h, so 1F fails. Keywords and
    // names must match in case.
    const std::string programs[] = {
        "",
        "EV",
        "EV ENDEV",
        "ev 0 ENDEV",
        "Ev 0 ENDEV",
        "EV 0 endev",
        "EV 0",
        "EV 4 ENDEV",
        "EV 1a ENDEV",
        "EV 12 ENDEV",
        "EV 99999999999999999999 ENDEV",
        "EV 0 ADD16 pos encp",
        "EV ADD16 tgvel dist ENDEV",  // ADD16 is the target, tgvel no operation
        "EV 0 ADD16 pos ENDEV",
        "EV 0 ADD16 pos POS ENDEV",
        "EV 0 add16 pos encp ENDEV",
        "EV 0 COPY tgpos 0 pos ENDEV",
        "EV 0 COPY tgpos 1025 pos ENDEV",
        "EV 0 COPY tgpos ffh pos ENDEV",
        "EV 0 COPY tgpos 5 ENDEV",
        "EV 0 COPY tgpos -5 pos ENDEV",
        "EV 0 LOGIC gio 1 -1 0 ENDEV",
        "EV 0 LOGIC gio 1 1F 0 ENDEV",
        "EV 0 LOGIC gio 1 2 ENDEV",
        "EV 0 @Q ADD16 pos encp ENDEV",
        "EV 0 IFQ ADD16 pos encp ENDEV",
        "EV 0 IF ADD16 pos encp ENDEV",
        "EV 0 @ ADD16 pos encp ENDEV",
        "EV 0 IFZ ENDEV",
        "EV 0 IFZ IFZ ADD16 pos encp ENDEV",
        "EV 0 ADD16 pos " + tooLong + " ENDEV",
        "EV " + tooLong + " ENDEV",
        // the whole text is checked before the first frame, also past an
        // instruction that only the encoding pass refuses
        "EV 0 ADD16 pos encp IFZ COPY tgpos 5 pos ADD16 pos ENDEV",
    };
    for (const std::string &program : programs) {
        SCOPED_TRACE(program);
        EXPECT_EQ(VELMO_SetEventStr(m_handle, program.c_str(), 0), RC_BAD_ARGUMENT);
        // Not even the disable may go out, so a text refused at this stage leaves an earlier
        // program enabled as it was.
        EXPECT_TRUE(NothingSent());
    }
    EXPECT_EQ(VELMO_SetEventStr(m_handle, nullptr, 0), RC_BAD_ARGUMENT);
}

TEST_F(EventPrograms, PrefixRefusalStopsTheEncodingWithTheProgramDisabled) {
    vc::SetParam(m_id, 0, 89, 3);  // an earlier program was enabled
    // The checking pass accepts a condition before COPY; the encoding pass refuses it, and by then
    // the disable has been sent. The nonzero word 89 set above makes that visible.
    EXPECT_EQ(VELMO_SetEventStr(m_handle, "EV 0 IFZ COPY tgpos 5 pos ENDEV", 0), RC_BAD_ARGUMENT);
    EXPECT_EQ(Words(vc::DecodeFrames(vc::GetLog(m_id)), 0, 0), std::vector<std::string>{"89=0000"});

    vc::ClearLog(m_id);
    // The valid first instruction is written to its slot before the second is refused. The count
    // never follows, so the six words stay behind without being enabled.
    EXPECT_EQ(VELMO_SetEventStr(m_handle, "EV 0 ADD16 pos encp @GE LOGIC gio 1 2 3 ENDEV", 0), RC_BAD_ARGUMENT);
    EXPECT_EQ(
        Words(vc::DecodeFrames(vc::GetLog(m_id)), 0, 0),
        (std::vector<std::string>{"89=0000", "160=8000", "161=0070", "162=0064", "163=0000", "164=0000", "165=0000"}));
    EXPECT_EQ(vc::GetParam(m_id, 0, 89), 0);
}

TEST_F(EventPrograms, NoConditionAllowsTheLastFiveOperations) {
    const char *instructions[] = {"MUL32H pos encp", "MUL32A pos encp", "DIV64 pos encp", "COPY tgpos 5 pos",
                                  "LOGIC gio 1 2 3"};
    for (const char *prefix : {"IFGE", "@L"}) {
        for (const char *instruction : instructions) {
            // The valid SUB16 in front fills words 160 to 165, so a refused instruction that
            // leaked would show at word 166.
            const std::string program = std::string("EV 2 SUB16 pos encp ") + prefix + " " + instruction + " ENDEV";
            SCOPED_TRACE(program);
            // Set anew for each program, because the previous one left the word at 0 and the check
            // below would then prove nothing.
            vc::SetParam(m_id, 2, 89, 4);
            vc::ClearLog(m_id);
            EXPECT_EQ(VELMO_SetEventStr(m_handle, program.c_str(), 0), RC_BAD_ARGUMENT);
            // Disabled, the instruction before it written, nothing of it and no count.
            EXPECT_EQ(Words(vc::DecodeFrames(vc::GetLog(m_id)), 0, 2),
                      (std::vector<std::string>{"89=0000", "160=9000", "161=0070", "162=0064", "163=0000", "164=0000",
                                                "165=0000"}));
            EXPECT_EQ(vc::GetParam(m_id, 2, 89), 0);
        }
    }
}

TEST_F(EventPrograms, ChannelFlagCountsByItsLowestByte) {
    // 0x100 is nonzero but its lowest byte is 0, so it means channel 0; 0x101 and -1 have the
    // lowest bytes 01 and FF and mean channel 1. A test of the whole integer would fail on the
    // first value.
    for (const int channel : {0x100, 0x101, -1}) {
        SCOPED_TRACE(channel);
        vc::ClearLog(m_id);
        ASSERT_EQ(VELMO_SetEventStr(m_handle, "EV G ENDEV", channel), RC_OK);
        EXPECT_EQ(Words(vc::DecodeFrames(vc::GetLog(m_id)), (channel & 0xFF) ? 1 : 0, 0),
                  (std::vector<std::string>{"489=0000", "489=0000"}));
    }
}

TEST_F(EventPrograms, FifteenInstructionsFitASixteenthIsRefused) {
    std::string program = "EV G";
    for (int k = 0; k < 15; ++k) {
        program += " SUB16 pos encp";
    }
    ASSERT_EQ(VELMO_SetEventStr(m_handle, (program + " ENDEV").c_str(), 0), RC_OK);
    const std::vector<vc::Frame> frames = vc::DecodeFrames(vc::GetLog(m_id));
    // Fifteen slots of six words and the two writes of the enable word make 92 frames. Frame 0 is
    // the disable, so frame 90 is the last slot word, at 256 + 89 = 345.
    ASSERT_EQ(frames.size(), 6u * 15 + 2);
    EXPECT_EQ(frames[1].address, 256);
    EXPECT_EQ(frames[6u * 15].address, 345);
    EXPECT_EQ(frames.back().address, 489);
    EXPECT_EQ(frames.back().data, std::vector<uint16_t>{15});

    vc::ClearLog(m_id);
    // A sixteenth slot would take words 346 to 351. The checking pass counts the instructions, so
    // the program is refused whole and not cut to fifteen.
    EXPECT_EQ(VELMO_SetEventStr(m_handle, (program + " SUB16 pos encp ENDEV").c_str(), 0), RC_BAD_ARGUMENT);
    EXPECT_TRUE(NothingSent());
}

// Words 89 and 160 to 165 of axis 0: the enable word and the first slot.
std::vector<uint16_t> FirstSlot(vc::DeviceId id) {
    std::vector<uint16_t> words{vc::GetParam(id, 0, 89)};
    // Read from the controller's parameters and not from the log, so this shows what took effect
    // and not what was attempted.
    for (int address = 160; address <= 165; ++address) words.push_back(vc::GetParam(id, 0, address));
    return words;
}

// A failed send ends the load at once with its code: nothing more is sent,
// the count is not written. A disable that never reached the controller
// leaves the earlier program whole and running; one that did leaves it
// disabled. The rest of a failing load is in tests/link (one chosen write).
TEST_F(EventPrograms, AFailedFirstWriteEndsTheLoad) {
    EXPECT_EQ(VELMO_SetEventStr(nullptr, "EV 0 ENDEV", 0), RC_DEVICE_ERROR);
    const struct {
        const char *name;
        // Each case arms its fault only after the earlier program is loaded, so the fault meets
        // the first write of the second load, the disable.
        void (*arm)(vc::DeviceId);
        int32_t result;
        bool disabled;  // the disable reached the controller
    } cases[] = {
        {"three writes fail, none taken",
         [](vc::DeviceId id) { vc::InjectStatus(id, vc::Call::Write, FT_IO_ERROR, 3); }, RC_TRANSFER_FAILED, false},
        {"the disable taken short", [](vc::DeviceId id) { vc::InjectShortWrite(id, 4, 1); }, RC_TRANSFER_FAILED, false},
        {"the disable refused but taken",
         [](vc::DeviceId id) { vc::InjectStatus(id, vc::Call::Write, FT_FAILED_TO_WRITE_DEVICE, 1, true); },
         RC_WRITE_FAILED, true},
    };
    for (const auto &c : cases) {
        vc::ResetController(m_id);
        ASSERT_EQ(VELMO_SetEventStr(m_handle, "EV 0 ADD16 pos encp ENDEV", 0), RC_OK) << c.name;
        // The earlier program gives 1, 8000, 0070, 0064, 0, 0, 0. The second one would begin its
        // slot with E000, so any slot word it managed to write changes the comparison.
        std::vector<uint16_t> expected = FirstSlot(m_id);
        ASSERT_EQ(expected[0], 1) << c.name;
        // A disable that got through changes the enable word alone; the slot must keep the earlier
        // program.
        if (c.disabled) expected[0] = 0;
        vc::ClearLog(m_id);
        c.arm(m_id);
        EXPECT_EQ(VELMO_SetEventStr(m_handle, "EV 0 LOGIC gio 1 ffffh 0 ENDEV", 0), c.result) << c.name;
        // One write also rules out a resend: the first case arms three failures, and a repeated
        // attempt would be counted as a second write.
        EXPECT_EQ(WriteCount(), 1u) << c.name;
        EXPECT_EQ(FirstSlot(m_id), expected) << c.name;
        // The first case uses one of its three armed failures; the others must not reach the load
        // that opens the next case.
        vc::ClearFaults(m_id);
    }
}

}  // namespace
}  // namespace velmo::test
