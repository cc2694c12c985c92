// The reason and place of every refusal, read through the language's own
// checks, and the exports refusing the same texts with 7 and sending
// nothing (or, for an operation its prefix does not allow, stopping there).
#include "language_fixture.h"
#include "velmo/language/checks.h"

#include <string>

namespace velmo::test {
namespace {

using language::CheckEventProgram;
using language::CheckLine;
using language::LineFacts;
using language::LineVerb;
using language::Refusal;
using language::RefusalKind;
using language::ValueCheck;
using Kind = RefusalKind;

// DescribeRefusal cuts its text to the buffer it is given, so this one must stay longer than the
// longest reason in the tables, or the comparisons would see a cut text.
std::string Describe(const Refusal &why) {
    char text[512];
    language::DescribeRefusal(why, text, sizeof text);
    return text;
}

// One refused line and its whole expected diagnosis. Tokens count from 0, the verb being 0, while
// columns count from 1. For a missing token, token is the number of tokens present and column is
// one past the end of the text: "wr" gives token 1 at column 3, and "rd " column 4, because the
// trailing blank counts.
struct LineCase {
    const char *line;
    Kind kind;
    int token;  // index of the token the reason points at
    int column;
    const char *reason;
};

// Some lines hold more than one fault, and the expected reason fixes which is reported: "LD tgvel
// 164 1" lacks 163 values but is refused for its 204 words. A tab is one column: in "wr tgvel\t\t5
// x" the tabs are columns 9 and 10, so x stands at 13. When a load runs into a read-only entry,
// the place is the value that would land there, not the name.
const LineCase kLineRefusals[] = {
    {"hello", Kind::UnknownVerb, 0, 1, "not a wr, rd, wt or LD line"},
    {"", Kind::UnknownVerb, 0, 1, "the line holds no command: not a wr, rd, wt or LD line"},
    {"ld tgvel 1 5", Kind::UnknownVerb, 0, 1, "the block load verb is LD, in capitals"},
    {"wr", Kind::MissingToken, 1, 3, "wr needs a parameter name"},
    {"rd ", Kind::MissingToken, 1, 4, "rd needs a parameter name"},
    {"wr tgvel", Kind::MissingToken, 2, 9, "wr tgvel needs a value"},
    {"wr tgvel ", Kind::MissingToken, 2, 10, "wr tgvel needs a value"},
    {"LD tgvel", Kind::MissingToken, 2, 9, "LD tgvel needs a count and values"},
    {"LD tgvel 5", Kind::MissingToken, 3, 11, "LD tgvel needs 5 values, got 0"},
    {"LD tgvel 3 100 200", Kind::MissingToken, 5, 19, "LD tgvel needs 3 values, got 2"},
    {"LD tgvel 2 5 ", Kind::MissingToken, 4, 14, "LD tgvel needs 2 values, got 1"},
    {"wr tgpoz 5", Kind::UnknownParameter, 1, 4, "no parameter 'tgpoz' (did you mean tgpos?)"},
    {"rd TGVEL", Kind::UnknownParameter, 1, 4, "no parameter 'TGVEL' (did you mean tgvel?)"},
    {"wt jo 1", Kind::UnknownParameter, 1, 4, "no parameter 'jo' (did you mean jog or jos?)"},
    {"wr moc 1", Kind::UnknownParameter, 1, 4, "no parameter 'moc' (did you mean mov?)"},  // its alias is mov too
    {"rd x", Kind::UnknownParameter, 1, 4, "no parameter 'x'"},
    {"rd qqqqqqq", Kind::UnknownParameter, 1, 4, "no parameter 'qqqqqqq'"},
    {"wr gear &nosuch 1", Kind::UnknownParameter, 2, 9, "no parameter 'nosuch' for &nosuch"},
    {"LD nosuch 1 5", Kind::UnknownParameter, 1, 4, "no parameter 'nosuch'"},
    {"wr curvel 10 0", Kind::ReadOnly, 1, 4, "curvel is read-only"},
    {"LD clraiolat 2 1 2", Kind::ReadOnly, 4, 18, "curvel is read-only (value 2 of the load)"},
    {"wr tgvel 1.5 0", Kind::NotANumber, 2, 10,
     "'1.5' is not a number (write decimal such as -5, or hex with h such as 1Fh)"},
    {"wr tgvel 1A 0", Kind::NotANumber, 2, 10,
     "'1A' is not a number (write decimal such as -5, or hex with h such as 1Fh)"},
    {"LD tgvel 2 1 -10h", Kind::NotANumber, 4, 14,
     "'-10h' is not a number (write decimal such as -5, or hex with h such as 1Fh)"},
    {"LD tgvel 0 5", Kind::OutOfRange, 2, 10, "LD needs a count of at least 1, not '0'"},
    {"LD tgvel x", Kind::OutOfRange, 2, 10, "LD needs a count of at least 1, not 'x'"},
    {"LD dlo 2 1 2", Kind::OutOfRange, 2, 8, "LD dlo 2 runs past the end of the dictionary (1 entries from dlo on)"},
    {"LD tgvel 164 1", Kind::TooManyWords, 2, 10, "a block holds at most 201 words, this one 204"},
    {"wr tgvel 5 8", Kind::BadAxis, 3, 12, "axes are 0 to 7, not '8'"},
    {"rd tgvel 10", Kind::BadAxis, 2, 10, "axes are 0 to 7, not '10'"},
    {"wt proffin -1", Kind::BadAxis, 2, 12, "axes are 0 to 7, not '-1'"},
    {"LD tgvel 1 5 9", Kind::BadAxis, 4, 14, "axes are 0 to 7, not '9'"},
    {"wr tgvel\t\t5 x", Kind::BadAxis, 3, 13, "axes are 0 to 7, not 'x'"},
};

// Sends the line through the export for the given verb, which need not be the verb the line begins
// with. The two elements of value give a read room for 64 bits.
int32_t SendLine(FT_HANDLE handle, LineVerb verb, const char *line) {
    int32_t value[2] = {0, 0};
    switch (verb) {
    case LineVerb::Write: return VELMO_WRParamStr(handle, line, 0);
    case LineVerb::Read: return VELMO_RDParamStr(handle, line, value, 0);
    case LineVerb::Trigger: return VELMO_WTParamStr(handle, line);
    case LineVerb::Load: return VELMO_LDParamStr(handle, line, 0);
    // No export goes with None: for a line without a known verb the caller's RC_BAD_ARGUMENT check
    // holds without the library being called.
    case LineVerb::None: break;
    }
    return RC_BAD_ARGUMENT;
}

using Refusals = LanguageTest;

// CheckLine takes the text alone, without a handle, and the export is then given the same text, so
// the two must agree on what is refused.
TEST_F(Refusals, EveryLineRefusalSaysWhatAndWhere) {
    for (const LineCase &c : kLineRefusals) {
        SCOPED_TRACE(c.line);
        LineFacts facts;
        Refusal why;
        EXPECT_FALSE(CheckLine(c.line, facts, why));
        EXPECT_EQ(why.kind, c.kind);
        EXPECT_EQ(why.token, c.token);
        EXPECT_EQ(why.column, c.column);
        EXPECT_EQ(why.line, 1);
        EXPECT_EQ(Describe(why), c.reason);
        // The export of the line's verb refuses it too, before anything is sent.
        EXPECT_EQ(SendLine(m_handle, language::LineVerbOf(c.line), c.line), RC_BAD_ARGUMENT);
        // The log is not cleared inside the loop, so a transfer made by one case would fail this
        // check for the later ones too; the first case that fails is the one to look at.
        EXPECT_TRUE(NothingSent());
    }
}

TEST_F(Refusals, ATokenLongerThanTheBufferIsRefusedWhereItBegins) {
    LineFacts facts;
    Refusal why;
    EXPECT_TRUE(CheckLine(("wr tgvel 1 0 " + std::string(200, 'x')).c_str(), facts, why));  // after the axis: unread
    // "wr tgvel 1 " is 11 characters, so the long token begins at column 12, and as the fourth
    // token it has index 3.
    const std::string line = "wr tgvel 1 " + std::string(128, 'x');
    EXPECT_FALSE(CheckLine(line.c_str(), facts, why));
    EXPECT_EQ(why.kind, Kind::TokenTooLong);
    EXPECT_EQ(why.token, 3);
    EXPECT_EQ(why.column, 12);
    // length keeps the full size of the token while text holds only its first 127 characters, so
    // the message can still say 128.
    EXPECT_EQ(why.length, 128);
    EXPECT_EQ(std::string(why.text), std::string(127, 'x'));
    EXPECT_EQ(Describe(why), "a token holds at most 127 characters, this one 128");
    EXPECT_EQ(VELMO_WRParamStr(m_handle, line.c_str(), 0), RC_BAD_ARGUMENT);

    const std::string program = "EV 0\nADD16 pos " + std::string(200, 'p') + " ENDEV";
    EXPECT_FALSE(CheckEventProgram(program.c_str(), why));
    EXPECT_EQ(why.kind, Kind::TokenTooLong);
    EXPECT_EQ(why.line, 2);
    EXPECT_EQ(why.column, 11);
    EXPECT_EQ(Describe(why), "instruction 1 (ADD16), operand 2: a token holds at most 127 characters, this one 200");
    EXPECT_EQ(VELMO_SetEventStr(m_handle, program.c_str(), 0), RC_BAD_ARGUMENT);
    EXPECT_TRUE(NothingSent());
}

// CheckLineAs holds a line to one verb, so "wt tgvel 5" is an UnknownVerb when a wr line is
// wanted. wr and wt are matched by two letters in any case, but a load needs LD in capitals: "Ld"
// gets a reason of its own, "load" the general one.
TEST_F(Refusals, EachExportRefusesTheOtherVerbs) {
    struct Case {
        LineVerb verb;
        const char *line;
        const char *reason;
    } cases[] = {
        {LineVerb::Write, "rw tgvel 5", "a wr line begins with wr (its first two letters, in any case), not 'rw'"},
        {LineVerb::Write, "wt tgvel 5", "a wr line begins with wr (its first two letters, in any case), not 'wt'"},
        {LineVerb::Trigger, "WR proffin 2", "a wt line begins with wt (its first two letters, in any case), not 'WR'"},
        {LineVerb::Load, "load tgvel 1 5", "a block load begins with LD, not 'load'"},
        {LineVerb::Load, "Ld tgvel 1 5", "the block load verb is LD, in capitals"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.line);
        LineFacts facts;
        Refusal why;
        EXPECT_FALSE(language::CheckLineAs(c.verb, c.line, facts, why));
        EXPECT_EQ(why.kind, Kind::UnknownVerb);
        EXPECT_EQ(Describe(why), c.reason);
        EXPECT_EQ(SendLine(m_handle, c.verb, c.line), RC_BAD_ARGUMENT);
    }
    EXPECT_TRUE(NothingSent());
}

// A lone minus sign has no digits and reads as 0, as the number syntax
// says: the line with a good axis writes 0, the one with axis 9 is refused
// for its axis, not for the number.
TEST_F(Refusals, ALoneMinusIsZeroAndABadAxisIsBlamedOnTheAxis) {
    LineFacts facts;
    Refusal why;
    EXPECT_TRUE(CheckLine("wr tgpos - 0", facts, why, ValueCheck::MustFit));
    EXPECT_EQ(VELMO_WRParamStr(m_handle, "wr tgpos - 0", 0), RC_OK);
    EXPECT_EQ(Frames(), (std::vector<std::string>{"c0 W32 a0 @7 [0000 0000]"}));

    // The accepted line above left its write in the log, and NothingSent below would count it.
    vc::ClearLog(m_id);
    EXPECT_FALSE(CheckLine("wr tgpos - 9", facts, why));
    EXPECT_EQ(why.kind, Kind::BadAxis);
    EXPECT_EQ(why.token, 3);
    // offset counts from 0 where column counts from 1: the 9 is the twelfth character, so its
    // offset is 11.
    EXPECT_EQ(why.offset, 11);
    EXPECT_EQ(why.length, 1);
    EXPECT_EQ(Describe(why), "axes are 0 to 7, not '9'");
    EXPECT_EQ(VELMO_WRParamStr(m_handle, "wr tgpos - 9", 0), RC_BAD_ARGUMENT);
    EXPECT_TRUE(NothingSent());
}

// entry is an index into the parameter dictionary, not a controller address: tgpos is entry 3 but
// is written at address 7. A load reports the entry of its first name, and a line that names no
// axis gets axis 0.
TEST_F(Refusals, AnAcceptedLineNamesItsParameterAndAxis) {
    struct Case {
        const char *line;
        LineVerb verb;
        int entry;
        int axis;
    } cases[] = {
        {"wr tgpos 5000 2", LineVerb::Write, 3, 2},
        {"RD pos 1", LineVerb::Read, 59, 1},
        {"wt fin 7", LineVerb::Trigger, 82 + 49, 7},
        {"LD tgvel 2 100 200", LineVerb::Load, 0, 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.line);
        LineFacts facts;
        Refusal why;
        ASSERT_TRUE(CheckLine(c.line, facts, why));
        EXPECT_EQ(why.kind, Kind::None);
        EXPECT_EQ(facts.verb, c.verb);
        EXPECT_EQ(facts.entry, c.entry);
        EXPECT_EQ(facts.axis, c.axis);
    }
}

// MustFit refuses values the library would cut, and only lines the library
// accepts: a line with another fault keeps that fault's reason.
TEST_F(Refusals, ValuesMustFitTheirParameterWhenAsked) {
    // The accepted range runs from the lowest signed to the highest unsigned value, so -32768 and
    // 65535 both fit 16 bits. Each value of a load is measured against the entry it lands in: in
    // "LD tgvel 2 5 70000" the 70000 would fit tgvel's 32 bits but falls to the 16-bit tsmod.
    // "&pos" holds no number to measure and passes.
    struct Case {
        const char *line;
        const char *reason;  // empty: the value fits
    } cases[] = {
        {"wr jerk 65536", "jerk is a 16-bit parameter: 65536 does not fit (-32768 to 65535)"},
        {"wr jerk -32769", "jerk is a 16-bit parameter: -32769 does not fit (-32768 to 65535)"},
        {"wr tgpos 4294967296", "tgpos is a 32-bit parameter: 4294967296 does not fit (-2147483648 to 4294967295)"},
        {"wr tgvel 100000000h", "tgvel is a 32-bit parameter: 100000000h does not fit (-2147483648 to 4294967295)"},
        {"wr tgvel 99999999999999999999",
         "tgvel is a 32-bit parameter: 99999999999999999999 does not fit (-2147483648 to 4294967295)"},
        {"LD tgvel 2 5 70000", "tsmod is a 16-bit parameter: 70000 does not fit (-32768 to 65535)"},
        {"wr jerk 65535", ""},
        {"wr jerk -32768", ""},
        {"wr jerk 0000ffffh", ""},
        {"wr tgpos -2147483648", ""},
        {"wr tgpos 4294967295", ""},
        {"wr mov -1 0", ""},
        {"wr gear &pos", ""},
        {"wr tgpos -", ""},
        {"LD tgvel 2 -1 65535", ""},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.line);
        LineFacts facts;
        Refusal why;
        // Without the width check each line must be accepted, which shows that width is its only
        // fault.
        EXPECT_TRUE(CheckLine(c.line, facts, why, ValueCheck::AsLibrary));
        const bool fits = c.reason[0] == '\0';
        EXPECT_EQ(CheckLine(c.line, facts, why, ValueCheck::MustFit), fits);
        EXPECT_EQ(why.kind, fits ? Kind::None : Kind::ValueTooWide);
        if (!fits) {
            EXPECT_EQ(Describe(why), c.reason);
        }
    }
    LineFacts facts;
    Refusal why;
    // 65536 is too wide for jerk and 9 is no axis; the axis is reported although the value stands
    // first in the text.
    EXPECT_FALSE(CheckLine("wr jerk 65536 9", facts, why, ValueCheck::MustFit));
    EXPECT_EQ(why.kind, Kind::BadAxis);
}

// One refused program and the place of its fault. line and column count from 1; statement is the
// number of the instruction, with 0 for EV and its target. A condition belongs to the instruction
// it precedes. When ENDEV is missing, statement is the one that would have come next: 2 after a
// single ADD16.
struct ProgramCase {
    const char *program;
    Kind kind;
    int line;
    int column;
    int statement;
    const char *reason;
};

// A fault in each part of a program and in each statement kind.
const ProgramCase kProgramRefusals[] = {
    {"", Kind::MissingToken, 1, 1, 0, "the program is empty: an event program begins with EV"},
    {"ev 0 ENDEV", Kind::NotAProgram, 1, 1, 0, "an event program begins with EV, not 'ev'"},
    {"EV", Kind::MissingToken, 1, 3, 0,
     "EV needs a target: an axis 0 to 3, or a word such as G for the global program"},
    {"EV 1a ENDEV", Kind::BadTarget, 1, 4, 0,
     "'1a' is no target: digits name an axis program (0 to 3), a word that does not begin with a digit the "
     "global program"},
    {"EV 4 ENDEV", Kind::BadAxis, 1, 4, 0, "axis programs are for axes 0 to 3, not '4'"},
    {"EV\nENDEV", Kind::MissingToken, 2, 6, 1,
     "the program ends without ENDEV (the word after EV is the target, so ENDEV was taken as one: an empty "
     "global program is EV G ENDEV)"},
    {"EV 0\nADD16 pos encp\n", Kind::MissingToken, 3, 1, 2, "the program ends without ENDEV"},
    {"EV 0 endev", Kind::UnknownOperation, 1, 6, 1,
     "instruction 1: 'endev' is no operation and not ENDEV (did you mean ENDEV?)"},
    {"EV ADD16 tgvel dist ENDEV", Kind::UnknownOperation, 1, 10, 1,
     "instruction 1: 'tgvel' is no operation and not ENDEV (ADD16 right after EV was taken as the target: a "
     "global program needs a target word such as G)"},
    // arithmetic: P P [P]
    {"EV 1\n  IFNZ SUB32 poz encp\nENDEV", Kind::UnknownParameter, 2, 14, 1,
     "instruction 1 (SUB32), operand 1: no parameter 'poz' (did you mean pos?)"},
    {"EV 0 ADD16 pos", Kind::MissingToken, 1, 15, 1, "instruction 1 (ADD16): operand 2, a parameter name, is missing"},
    {"EV 0 add16 pos encp ENDEV", Kind::UnknownOperation, 1, 6, 1,
     "instruction 1: 'add16' is no operation and not ENDEV (did you mean ADD16?)"},
    // prefixes
    {"EV 0 @Q ADD16 pos encp ENDEV", Kind::UnknownCondition, 1, 6, 1,
     "instruction 1: '@Q' names no condition: IF or @ is followed by one of Z, NZ, G, GE, L, LE"},
    {"EV 0 IFZ", Kind::MissingToken, 1, 9, 1, "instruction 1: an operation must follow the condition"},
    {"EV 0 IFZ FOO pos encp ENDEV", Kind::UnknownOperation, 1, 10, 1, "instruction 1: 'FOO' is no operation"},
    // COPY: P N P
    {"EV 2 COPY tgpos 1025 pos ENDEV", Kind::OutOfRange, 1, 17, 1,
     "instruction 1 (COPY), operand 2: the COPY count is 1 to 1024, not '1025'"},
    {"EV 2 COPY tgpos ffh pos ENDEV", Kind::OutOfRange, 1, 17, 1,
     "instruction 1 (COPY), operand 2: the COPY count is 1 to 1024, not 'ffh'"},
    {"EV 2 COPY tgpos 5", Kind::MissingToken, 1, 18, 1,
     "instruction 1 (COPY): operand 3, a parameter name, is missing"},
    // LOGIC: P N N N [P]
    {"EV 0 LOGIC gio 1 -1 0 ENDEV", Kind::NotANumber, 1, 18, 1,
     "instruction 1 (LOGIC), operand 3: '-1' is not a number (write decimal digits, or hex digits with h such as "
     "1Fh; no sign)"},
    {"EV 0 LOGIC gio 1 2", Kind::MissingToken, 1, 19, 1, "instruction 1 (LOGIC): operand 4, a number, is missing"},
    // a later statement, lines ended by CR LF
    {"EV 0\r\nADD16 pos encp\r\n\tSUB16 pos xx\r\nENDEV", Kind::UnknownParameter, 3, 12, 2,
     "instruction 2 (SUB16), operand 2: no parameter 'xx'"},
    {"EV 0 ADD16 pos encp EV", Kind::UnknownOperation, 1, 21, 2, "instruction 2: 'EV' is no operation and not ENDEV"},
};

TEST_F(Refusals, EveryProgramRefusalSaysWhichStatementAndWhere) {
    for (const ProgramCase &c : kProgramRefusals) {
        SCOPED_TRACE(c.program);
        Refusal why;
        EXPECT_FALSE(CheckEventProgram(c.program, why));
        EXPECT_EQ(why.kind, c.kind);
        EXPECT_EQ(why.line, c.line);
        EXPECT_EQ(why.column, c.column);
        EXPECT_EQ(why.statement, c.statement);
        EXPECT_EQ(Describe(why), c.reason);
        EXPECT_EQ(VELMO_SetEventStr(m_handle, c.program, 0), RC_BAD_ARGUMENT);
        EXPECT_TRUE(NothingSent());
    }
}

// Each instruction is three tokens on a line of its own; the line and token numbers expected below
// rest on this shape.
std::string Instructions(int n) {
    std::string text;
    for (int i = 0; i < n; ++i) text += "ADD16 pos encp\n";
    return text;
}

TEST_F(Refusals, ASixteenthInstructionIsRefusedWhereItBegins) {
    Refusal why;
    EXPECT_TRUE(CheckEventProgram(("EV G\n" + Instructions(15) + "ENDEV").c_str(), why));
    const std::string sixteen = "EV G\n" + Instructions(16) + "ENDEV";
    EXPECT_FALSE(CheckEventProgram(sixteen.c_str(), why));
    EXPECT_EQ(why.kind, Kind::TooManyInstructions);
    EXPECT_EQ(why.line, 17);
    EXPECT_EQ(why.column, 1);
    // Two tokens for EV G and three for each of the fifteen instructions before it: index 47,
    // counted from 0.
    EXPECT_EQ(why.token, 2 + 15 * 3);
    EXPECT_EQ(Describe(why), "instruction 16 (ADD16): a program holds at most 15 instructions");
    EXPECT_EQ(VELMO_SetEventStr(m_handle, sixteen.c_str(), 0), RC_BAD_ARGUMENT);
    EXPECT_TRUE(NothingSent());
}

// The one refusal made while loading: the export has disabled the program
// and written the instructions before the refused one.
TEST_F(Refusals, AnOperationItsPrefixForbidsIsRefusedAfterTheEarlierInstructions) {
    // The condition @GE is itself good. What is refused is the LOGIC after it, so the column is 5,
    // where LOGIC begins, and not 1.
    const char program[] = "EV 0\nADD16 pos encp\n@GE LOGIC gio 1 2 3\nENDEV";
    Refusal why;
    EXPECT_FALSE(CheckEventProgram(program, why));
    EXPECT_EQ(why.kind, Kind::PrefixNotAllowed);
    EXPECT_EQ(why.statement, 2);
    EXPECT_EQ(why.line, 3);
    EXPECT_EQ(why.column, 5);
    EXPECT_EQ(Describe(why),
              "instruction 2 (LOGIC): LOGIC cannot follow a condition; after IF or @ come only ADD16, ADD32, SUB16, "
              "SUB32, MUL16A and MUL32L");
    EXPECT_EQ(VELMO_SetEventStr(m_handle, program, 0), RC_BAD_ARGUMENT);
    // One write for the disable and six for each instruction before the refused one, here 1 + 6 *
    // 1 = 7. After this refusal the controller's program is disabled and partly written, unlike
    // after the others in these tests.
    EXPECT_EQ(WriteCount(), 1u + 6 * (why.statement - 1));
}

// The return value is the length of the whole text without its terminating zero, 19 here, however
// little fits. The 8-byte buffer takes seven characters and the zero, hence "curvel " with its
// blank. A null buffer of size 0 only measures, so a caller can size its buffer from a first call.
TEST(RefusalText, IsCutToTheBufferAndCountsTheWhole) {
    LineFacts facts;
    Refusal why;
    ASSERT_FALSE(CheckLine("wr curvel 1", facts, why));
    char text[8];
    EXPECT_EQ(language::DescribeRefusal(why, text, sizeof text), std::string("curvel is read-only").size());
    EXPECT_STREQ(text, "curvel ");
    EXPECT_EQ(language::DescribeRefusal(why, nullptr, 0), std::string("curvel is read-only").size());
}

TEST(ReadNumber, TellsWhetherTheExactValueFits) {
    using language::NumberFit;
    // The value comes back modulo 2^64 even with TooWide, and is not cut to bits: 65536 read for
    // 16 bits stays 65536. 18446744073709551616 is 2^64 and wraps to 0; -9223372036854775809 is
    // one below the lowest signed value and wraps to 0x7FFFFFFFFFFFFFFF. The verdict rests on the
    // exact number, so neither counts as fitting.
    struct Case {
        const char *token;
        int bits;
        NumberFit fit;
        uint64_t value;
    } cases[] = {
        {"65535", 16, NumberFit::Fits, 65535},
        {"-32768", 16, NumberFit::Fits, uint64_t(-32768)},
        {"65536", 16, NumberFit::TooWide, 65536},
        {"ffffh", 16, NumberFit::Fits, 0xFFFF},
        {"0001ffffh", 16, NumberFit::TooWide, 0x1FFFF},
        {"ffffffffffffffffh", 64, NumberFit::Fits, ~uint64_t{0}},
        {"18446744073709551615", 64, NumberFit::Fits, ~uint64_t{0}},
        {"18446744073709551616", 64, NumberFit::TooWide, 0},
        {"-9223372036854775809", 64, NumberFit::TooWide, 0x7FFFFFFFFFFFFFFF},
        {"-", 16, NumberFit::Fits, 0},
        {"8x", 16, NumberFit::NotANumber, 0},
    };
    for (const Case &c : cases) {
        uint64_t value = 1;
        EXPECT_EQ(language::ReadNumber(c.token, c.bits, value), c.fit) << c.token;
        // value is not compared for a token that is no number, so the 0 in the "8x" case is only a
        // filler.
        if (c.fit != NumberFit::NotANumber) {
            EXPECT_EQ(value, c.value) << c.token;
        }
    }
}

}  // namespace
}  // namespace velmo::test
