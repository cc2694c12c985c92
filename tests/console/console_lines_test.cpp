// Text command lines as the console checks, explains and reads them.
#include "console_fixture.h"

#include <algorithm>
#include "devices.h"

namespace velmo::console {
namespace {

// Stands between the echoed line with its two blanks and the reason. It ends in a blank so that a
// test can append `column N: ...` or another reason directly.
constexpr char kRefused[] = "error 7 RC_BAD_ARGUMENT (the line was refused; nothing was sent): ";

// One refused line with the position and reason expected for it. In a block load the parameter at
// fault can be a later row than the one named: `LD clraiolat 2 1 2` fails on curvel, the row after
// clraiolat in the dictionary, at column 18 where its value stands.
struct RefusalCase {
    const char *line;
    // Counted from 1. Where a token is missing it is one past the end of the line: `wr tgvel` has
    // 8 characters, so its missing value is reported at column 9.
    int column;
    const char *why;
};

// The library refuses each of these with 7; the console prints its reason
// and where the token stands.
const RefusalCase kExplained[] = {
    {"wr curvel 10 0", 4, "curvel is read-only"},
    {"wr tgpoz 5", 4, "no parameter 'tgpoz' (did you mean tgpos?)"},
    {"rd TGVEL", 4, "no parameter 'TGVEL' (did you mean tgvel?)"},
    {"rd qqqqqqq", 4, "no parameter 'qqqqqqq'"},
    {"wr tgvel 5 8", 12, "axes are 0 to 7, not '8'"},
    {"rd tgvel 10", 10, "axes are 0 to 7, not '10'"},
    {"wt proffin -1", 12, "axes are 0 to 7, not '-1'"},
    {"LD tgvel 3 1 2", 15, "LD tgvel needs 3 values, got 2"},
    {"LD tgvel 0 5", 10, "LD needs a count of at least 1, not '0'"},
    {"LD clraiolat 2 1 2", 18, "curvel is read-only (value 2 of the load)"},
    {"LD naxis 1 1", 12, "naxis is read-only (value 1 of the load)"},
    {"ld tgvel 1 5", 1, "the block load verb is LD, in capitals"},
    {"wr tgvel 1.5 0", 10, "'1.5' is not a number (write decimal such as -5, or hex with h such as 1Fh)"},
    {"wr", 3, "wr needs a parameter name"},
    {"wr tgvel", 9, "wr tgvel needs a value"},
    {"wr gear &nosuch 1", 9, "no parameter 'nosuch' for &nosuch"},
    {"hello", 1, "not a wr, rd, wt or LD line"},
    {"wr tgpos - 9", 12, "axes are 0 to 7, not '9'"},  // a lone - reads as 0: the axis is at fault
};

// The lines run one after another on the same controller, and each output is compared whole, so a
// reworded message or a shifted column fails here.
TEST_F(Console, RefusedLinesAreExplained) {
    for (const RefusalCase &c : kExplained) {
        EXPECT_EQ(Velmo({"exec", c.line}), kExitFailed) << c.line;
        EXPECT_EQ(m_out.str(),
                  std::string(c.line) + "  " + kRefused + "column " + std::to_string(c.column) + ": " + c.why + "\n")
            << c.line;
    }
    // Velmo() clears the output streams but not the controller's log, so this one check after the
    // loop covers all the refused lines together.
    EXPECT_TRUE(Frames().empty());
    // The counterpart of the table's last row: with a valid axis the same lone - is accepted as
    // the value, which shows that the refusal there came from the axis 9 alone.
    EXPECT_EQ(Velmo({"exec", "wr tgpos - 0"}), kExitOk);
    EXPECT_EQ(m_out.str(), "wr tgpos - 0  ok\n");
}

// On a terminal a caret line stands under the token at fault; tabs stay
// tabs so that it lines up.
TEST_F(Console, ACaretMarksTheTokenOnATerminal) {
    // Three bad lines in one call: exec goes on after a refusal, so each gets its own message and
    // caret, and the exit status still reports failure.
    EXPECT_EQ(VelmoWith({"exec", "wr tgpoz 5", "wr\ttgvel 5 12", "wr tgvel"}, "", true), kExitFailed);
    // The marker is as wide as the token: ^ and four ~ for tgpoz, ^~ for 12. In the tab line the
    // two blanks, the tab and eight blanks make 11 characters, which puts the caret at column 12.
    // A missing token gets a single ^ just past the end of the line.
    EXPECT_EQ(m_out.str(), std::string("wr tgpoz 5  ") + kRefused +
                               "column 4: no parameter 'tgpoz' (did you mean tgpos?)\n"
                               "   ^~~~~\n"
                               "wr\ttgvel 5 12  " +
                               kRefused +
                               "column 12: axes are 0 to 7, not '12'\n"
                               "  \t        ^~\n"
                               "wr tgvel  " +
                               kRefused +
                               "column 9: wr tgvel needs a value\n"
                               "        ^\n");

    // With run, an accepted line is prefixed by its number only, a refused one by path and number.
    // The caret has to move right by that longer prefix.
    const std::string script = File("script.txt", "wr tgvel 1\nwr tgvel 1 9\n");
    EXPECT_EQ(VelmoWith({"run", script}, "", true), kExitFailed);
    const std::string where = script + ":2: ";
    // The token is at column 12, so 11 characters of the line precede it, and where.size() more
    // come from the prefix. The refused line counts both as sent and as failed in the summary.
    EXPECT_EQ(m_out.str(), "1: wr tgvel 1  ok\n" + where + "wr tgvel 1 9  " + kRefused +
                               "column 12: axes are 0 to 7, not '9'\n" + std::string(where.size() + 11, ' ') +
                               "^\n2 lines sent, 1 failed\n");
}

// One value at or beyond the limit of its parameter's width. In `LD tgvel 2 5 70000` the second
// value belongs to tsmod, so the 16-bit range applies to it although the load starts at a 32-bit
// parameter.
struct WidthCase {
    const char *line;
    // Where the value stands, counted from 1; 0 in the accepted rows, whose output shows no
    // column.
    int column;
    const char *why;  // empty: accepted and written
};

// A value must fit its parameter read signed or unsigned; the library
// alone would keep the low bits (99999999999 would read back as 1215752191).
const WidthCase kWidths[] = {
    {"wr tgpos 99999999999 0", 10, "tgpos is a 32-bit parameter: 99999999999 does not fit (-2147483648 to 4294967295)"},
    {"wr tgpos 4294967296", 10, "tgpos is a 32-bit parameter: 4294967296 does not fit (-2147483648 to 4294967295)"},
    {"wr tgpos -2147483649", 10, "tgpos is a 32-bit parameter: -2147483649 does not fit (-2147483648 to 4294967295)"},
    {"wr tgvel 100000000h", 10, "tgvel is a 32-bit parameter: 100000000h does not fit (-2147483648 to 4294967295)"},
    {"wr jerk 65536", 9, "jerk is a 16-bit parameter: 65536 does not fit (-32768 to 65535)"},
    {"wr tgvel 99999999999999999999", 10,
     "tgvel is a 32-bit parameter: 99999999999999999999 does not fit "
     "(-2147483648 to 4294967295)"},
    {"LD tgvel 2 5 70000", 14, "tsmod is a 16-bit parameter: 70000 does not fit (-32768 to 65535)"},
    {"wr tgpos 4294967295", 0, ""},
    {"wr tgpos -2147483648", 0, ""},
    {"wr mov -1 0", 0, ""},
    {"wr waitfilt ffffh", 0, ""},
    {"wr jerk -32768", 0, ""},
    {"LD tgvel 2 -1 65535", 0, ""},
};

TEST_F(Console, ValuesThatDoNotFitTheirParameterAreRefused) {
    for (const WidthCase &c : kWidths) {
        // Cleared for each case so that the frame count below belongs to this line alone.
        vc::ClearLog(vc::DefaultController());
        const bool accepted = std::string(c.why).empty();
        EXPECT_EQ(Velmo({"exec", c.line}), accepted ? kExitOk : kExitFailed) << c.line;
        const std::string why = "column " + std::to_string(c.column) + ": " + c.why;
        EXPECT_EQ(m_out.str(), std::string(c.line) + "  " + (accepted ? "ok" : kRefused + why) + "\n") << c.line;
        // An accepted LD also counts as one frame: tgvel (addresses 2 and 3) and tsmod (address 4)
        // are adjacent and travel in a single block.
        EXPECT_EQ(Frames().size(), accepted ? 1u : 0u) << c.line;
    }
    // The top of the unsigned range is stored with all 32 bits set, the same pattern that -1
    // gives. Address 7 is tgpos, read here on axis 2.
    EXPECT_EQ(Velmo({"exec", "wr tgpos 4294967295 2", "rd tgpos 2"}), kExitOk);
    EXPECT_EQ(vc::GetParam32(vc::DefaultController(), 2, 7), 0xFFFFFFFFu);
}

// The parameter's type decides how a reading is printed. The word 0xFF38 is 65336 unsigned; for
// the signed actvel 65536 is taken off, which gives -200, while the unsigned jerk shows 65336.
TEST_F(Console, SignedReadingsArePrintedSigned) {
    const vc::DeviceId id = vc::DefaultController();
    // Set in the controller directly, since actvel, poserr and curvel are read-only and a wr line
    // for them would be refused.
    vc::SetParam(id, 1, 93, 0xFF38);        // actvel, signed 16 bits
    vc::SetParam(id, 2, 109, 0x8000);       // poserr, signed 16 bits
    vc::SetParam32(id, 1, 91, 0xFFFFFFFE);  // curvel, signed 32 bits
    vc::SetParam(id, 1, 13, 0xFF38);        // jerk, unsigned 16 bits
    EXPECT_EQ(Velmo({"exec", "rd actvel 1", "rd poserr 2", "rd curvel 1", "rd jerk 1"}), kExitOk);
    // The hex part shows the raw word at the parameter's width: four digits for 16 bits, eight for
    // 32.
    EXPECT_EQ(m_out.str(),
              "rd actvel 1  = -200 (0xFF38)\n"
              "rd poserr 2  = -32768 (0x8000)\n"
              "rd curvel 1  = -2 (0xFFFFFFFE)\n"
              "rd jerk 1  = 65336 (0xFF38)\n");
}

TEST_F(Console, ScriptLinesEndAtLineFeedCarriageReturnOrBoth) {
    const std::string path = File("mixed.txt", "wr tgvel 1 1\rwr tgvel 2 2\r\nwr tgvel 3 3\n\rwr tgvel 4 4");
    EXPECT_EQ(Velmo({"run", path}), kExitOk);
    EXPECT_EQ(m_out.str(),
              "1: wr tgvel 1 1  ok\n2: wr tgvel 2 2  ok\n3: wr tgvel 3 3  ok\n5: wr tgvel 4 4  ok\n"
              "4 lines sent, 0 failed\n");
    // Each command wrote its own axis number to tgvel (address 2), so a line that was lost or
    // joined to its neighbour shows up as a wrong value.
    for (int axis = 1; axis <= 4; ++axis) EXPECT_EQ(vc::GetParam32(vc::DefaultController(), axis, 2), axis);
}

// A reader that forgot the CR at the buffer's edge would take the LF for another line end and
// number the last command 658 instead of 657.
TEST_F(Console, ALineAndItsEndMayStraddleTheReadBuffer) {
    // 655 comment lines of 100 bytes end at byte 65500; the next line's CR
    // is the last byte of the first 64 KiB read and its LF the first of the
    // second, and the line after it starts in the second read.
    std::string text;
    // One # plus 98 dashes plus the line feed make the 100 bytes; changing any of them moves the
    // CR away from the buffer's edge.
    for (int i = 0; i < 655; ++i) text += "#" + std::string(98, '-') + "\n";
    // The command has 12 characters and 23 blanks follow, 35 bytes in all. They fill offsets 65500
    // to 65534 and leave the CR at 65535. The blanks are kept in the echoed line.
    text += "wr tgvel 7 1" + std::string(23, ' ') + "\r\nwr tgvel 8 2\n";
    // Stops the test if the layout has shifted, since the rest would then pass without a line end
    // across two reads.
    ASSERT_EQ(text[65535], '\r');
    EXPECT_EQ(Velmo({"run", File("straddle.txt", text)}), kExitOk);
    EXPECT_EQ(m_out.str(),
              "656: wr tgvel 7 1" + std::string(23, ' ') + "  ok\n657: wr tgvel 8 2  ok\n2 lines sent, 0 failed\n");
    EXPECT_EQ(vc::GetParam32(vc::DefaultController(), 2, 2), 8u);
}

// The text is built with an explicit length because a plain C string would end at the NUL. The 29
// bytes stop before the last line feed, so the second command ends with the file.
TEST_F(Console, ALineWithANulByteIsRefusedAndNamed) {
    // Not nul.txt: on Windows that names the null device.
    const std::string path = File("nul_byte.txt", std::string("wr tgpos 5000\0 1\nwr tgpos 7 2\n", 29));
    EXPECT_EQ(Velmo({"run", path}), kExitFailed);
    EXPECT_EQ(m_out.str(), path + ":1: wr tgpos 5000\\0 1  " + kRefused +
                               "the line holds a NUL byte at column 14; the library would read it only up to there\n"
                               "2: wr tgpos 7 2  ok\n"
                               "2 lines sent, 1 failed\n");
    // Cut at the NUL, the line would have read `wr tgpos 5000` and moved axis 0 instead of axis 1,
    // so both axes are checked for an untouched target.
    EXPECT_EQ(vc::GetParam32(vc::DefaultController(), 0, 7), 0u);
    EXPECT_EQ(vc::GetParam32(vc::DefaultController(), 1, 7), 0u);
}

TEST_F(Console, ControlBytesFromAScriptAreShownEscaped) {
    // A terminal would take this as the command to set its window title: ESC ] 0 ; opens it and
    // BEL ends it.
    const std::string sequence = "\x1b]0;pwned\x07";
    // True when the text holds no control byte but the line feed, which the console's own output
    // needs. The cast matters where char is signed: bytes from 0x80 up would be negative there and
    // count as below 0x20.
    const auto clean = [](const std::string &text) {
        return std::none_of(text.begin(), text.end(), [](char c) {
            const auto byte = static_cast<unsigned char>(c);
            return (byte < 0x20 && c != '\n') || byte == 0x7F;
        });
    };
    struct Case {
        const char *name;
        std::vector<std::string> args;
        std::string input;
    };
    // Three ways for text to reach the output: a script file, the command line and standard input.
    // Accepted, refused and unrecognised lines are mixed, as each may be echoed by a different
    // message.
    const Case cases[] = {
        {"run", {"run", File("title.txt", "wr tgpos 5 " + sequence + "\nrd \x1b[2Jpos\n")}, ""},
        {"exec", {"exec", "wr tgpos 5 " + sequence, "rd pos\x7f"}, ""},
        {"shell", {"shell"}, "wr tgpos 5 " + sequence + "\n\x1b[31mred\n"},
    };
    for (const Case &c : cases) {
        // The status is ignored, as only the text matters here. Both streams count as
        // non-terminals, so the escaping must not depend on a terminal being attached.
        VelmoWith(c.args, c.input);
        EXPECT_TRUE(clean(m_out.str())) << c.name << ": " << m_out.str();
        EXPECT_TRUE(clean(m_err.str())) << c.name << ": " << m_err.str();
    }
    // The loop would also pass if control bytes were simply dropped. This shows that they are kept
    // visible as \x and two capital hex digits, with the printable characters between them
    // unchanged.
    VelmoWith({"run", File("title.txt", "wr tgpos 5 " + sequence + "\n")}, "");
    EXPECT_NE(m_out.str().find("wr tgpos 5 \\x1B]0;pwned\\x07  "), std::string::npos) << m_out.str();
}

// An overlong line is handled unlike a refused one: it is not counted as sent, and nothing after
// it runs, so `wr tgvel 2` is missing from the output.
TEST_F(Console, ALineLongerThanTheLimitEndsTheRun) {
    const std::string path = File("long.txt", "wr tgvel 1\n" + std::string(kMaxLineBytes, 'x') + "y\nwr tgvel 2\n");
    EXPECT_EQ(Velmo({"run", path}), kExitFailed);
    EXPECT_EQ(m_out.str(), "1: wr tgvel 1  ok\n" + path +
                               ":2: the line is longer than 4096 bytes: not a console script, the run stops\n"
                               "1 lines sent, 1 failed\n");
    // The ten characters of the command and the blanks make exactly kMaxLineBytes. The line feed
    // does not count towards the limit, so this line is still accepted.
    const std::string limit = File("limit.txt", "wr tgvel 9" + std::string(kMaxLineBytes - 10, ' ') + "\n");
    EXPECT_EQ(Velmo({"run", limit}), kExitOk);
    EXPECT_EQ(vc::GetParam32(vc::DefaultController(), 0, 2), 9u);
}

// For run, event and plot, - as the file operand means the descriptor that VelmoWith passes in,
// and messages then say `standard input` in place of a path.
TEST_F(Console, DashReadsStandardInput) {
    EXPECT_EQ(VelmoWith({"run", "-"}, "wr tgvel 5 1\nrd tgvel 1\n"), kExitOk);
    EXPECT_EQ(m_out.str(), "1: wr tgvel 5 1  ok\n2: rd tgvel 1  = 5 (0x00000005)\n2 lines sent, 0 failed\n");
    EXPECT_EQ(VelmoWith({"event", "-", "1"}, "EV 1 IFNZ SUB32 pos encp ENDEV"), kExitOk);
    EXPECT_EQ(m_out.str(), "standard input: event program loaded on channel 1\n");
    // The plot reads its log from standard input and draws on standard
    // output; its summary goes to standard error then.
    EXPECT_EQ(VelmoWith({"plot", "-", "-o", "-"}, "time_s,pos[0]\n0,0\n0.2,100\n"), kExitOk) << m_err.str();
    // The output must begin with the SVG element itself; a summary line printed before it would
    // spoil a picture sent down a pipe.
    EXPECT_EQ(m_out.str().rfind("<svg ", 0), 0u);
    EXPECT_NE(m_out.str().find(">watch log from standard input; 0.0 s to 0.2 s, 2 samples<"), std::string::npos);
    EXPECT_EQ(m_err.str(), "standard output: 1 axis panel(s), 2 samples\n");
}

// One command line with its exit status. The err text is compared as a prefix only, so an empty
// one accepts whatever standard error holds.
struct OptionCase {
    std::vector<std::string> args;
    int status;
    const char *err;  // what standard error starts with
};

// The order of the rows matters, since parameters keep their values from case to case: the wait
// for -5 in tgpos on axis 0 is met at once because the --trace row before it wrote that value.
// Abbreviated options are accepted while they fit one option only, so --dev works but --c is
// ambiguous.
const OptionCase kOptionCases[] = {
    {{"exec", "rd pos", "--bogus"}, kExitUsage, "velmo exec: unknown option --bogus"},
    {{"exec", "-x", "rd pos"}, kExitUsage, "velmo exec: unknown option -x"},
    {{"exec", "rd pos", "-d"}, kExitUsage, "velmo exec: -d needs a value"},
    {{"exec", "rd pos", "--device"}, kExitUsage, "velmo exec: --device needs a value"},
    {{"exec", "-d", "", "rd pos"}, kExitUsage, "velmo exec: --device needs a device index or description"},
    {{"exec", "--channel=2", "rd pos"}, kExitUsage, "velmo exec: --channel must be 0 or 1, not \"2\""},
    {{"exec", "--trace=1", "rd pos"}, kExitUsage, "velmo exec: --trace takes no value"},
    {{"watch", "--c", "pos"}, kExitUsage, "velmo watch: option --c is ambiguous: --csv --count"},
    {{"list", "extra"}, kExitUsage, "velmo list: too many operands"},
    {{"run"}, kExitUsage, "velmo run: missing operand"},
    {{"wait", "pos", "0"}, kExitUsage, "velmo wait: missing operand"},
    {{"watch", "--interval=0", "pos"}, kExitUsage, "velmo watch: --interval takes milliseconds"},
    {{"sim", "--controllers=17"}, kExitUsage, "velmo sim: --controllers takes 1 to 16, not \"17\""},
    {{"sim", "--controllers"}, kExitUsage, "velmo sim: --controllers needs a value"},
    {{"sim", "extra"}, kExitUsage, "velmo sim: too many operands"},
    {{"plot", "x.csv"}, kExitUsage, "velmo plot: no output: -o FILE.svg (or -o - for standard output)"},
    {{"plot", "-o", "x.svg"}, kExitUsage, "velmo plot: missing operand"},
    {{"plot", "x.csv", "-o", "-", "--axes=0,9"}, kExitUsage, "velmo plot: --axes takes axes 0 to 7"},
    {{"plot", "x.csv", "-o", "-", "--axes=1,1"}, kExitUsage, "velmo plot: --axes takes axes 0 to 7"},
    {{"plot", "x.csv", "-o", "-", "--from", "soon"}, kExitUsage, "velmo plot: --from takes seconds"},
    {{"plot", "x.csv", "-o", "-", "--from=5", "--to=2"}, kExitUsage, "velmo plot: --to must be later than --from"},
    {{"exec", "--device=0", "wr tgvel 1"}, kExitOk, ""},
    {{"exec", "-d0", "-c1", "wr tgvel 1"}, kExitOk, ""},
    {{"exec", "--dev=0", "--chan", "1", "wr tgvel 1"}, kExitOk, ""},
    {{"exec", "--", "wr tgvel 1"}, kExitOk, ""},
    // Options after the operands, as getopt_long takes them.
    {{"exec", "wr tgvel 1", "-c", "1"}, kExitOk, ""},
    {{"exec", "wr tgpos -5 0", "--trace", "rd tgpos 0"}, kExitOk, "trace: "},
    // A negative number is a value, never an option.
    {{"wait", "tgpos", "0", "-5", "--timeout", "5"}, kExitOk, ""},
    {{"wait", "status", "0", "0", "--mask", "8h"}, kExitOk, ""},
    // After --, a word that looks like an option is a line (and refused as one).
    {{"exec", "-c", "1", "--", "wr tgvel 1", "-d"}, kExitFailed, ""},
};

TEST_F(Console, OptionsAreParsedLongAndShortAnywhereAmongTheOperands) {
    for (const OptionCase &c : kOptionCases) {
        // Empties the log but leaves the parameters as they are, so the check for usage errors
        // sees only what this command line caused.
        vc::ClearLog(vc::DefaultController());
        std::string words;
        // The brackets keep the words apart in a failure message and make an empty argument
        // visible as [].
        for (const std::string &word : c.args) words += "[" + word + "]";
        EXPECT_EQ(Velmo(c.args), c.status) << words;
        EXPECT_EQ(m_err.str().rfind(c.err, 0), 0u) << words << ": " << m_err.str();
        if (c.status == kExitUsage) {
            // A usage error has to be found before the controller is touched: the log itself must
            // be empty, not just free of complete frames.
            EXPECT_TRUE(vc::GetLog(vc::DefaultController()).empty()) << words;
        }
    }
    // The channel given after the line still counts for it.
    EXPECT_EQ(Velmo({"exec", "wr tgvel 7", "-c", "1"}), kExitOk);
    const std::vector<vc::Frame> frames = Frames();
    ASSERT_FALSE(frames.empty());
    EXPECT_EQ(frames[0].channel, 1);
}

// Here -c picks the channel and stands before the file; the same channel can be given as a second
// operand after the file, as in `event - 1`.
TEST_F(Console, EventTakesTheChannelOption) {
    const std::string path = File("prog.ev", "EV 1 IFNZ SUB32 pos encp ENDEV");
    EXPECT_EQ(Velmo({"event", "-c", "1", path}), kExitOk);
    const std::vector<vc::Frame> frames = Frames();
    ASSERT_FALSE(frames.empty());
    EXPECT_EQ(frames[0].channel, 1);
}

// A refusal can come at two stages with different effects on the machine. The check before loading
// leaves the program in the controller running; a refusal during the load comes after its enable
// word was cleared. The messages must tell the two apart.
TEST_F(Console, EventSaysWhetherFramesWentOutBeforeTheRefusal) {
    const vc::DeviceId id = vc::DefaultController();
    EXPECT_EQ(Velmo({"event", File("first.ev", "EV 0 ADD16 pos encp ENDEV")}), kExitOk);
    // Address 89 is the enable word of an axis program. It holds the instruction count once the
    // load is complete, here 1.
    EXPECT_EQ(vc::GetParam(id, 0, 89), 1);

    const std::string grammar = File("grammar.ev", "EV 0 ADD16 pos ENDEV");
    EXPECT_EQ(Velmo({"event", grammar}), kExitFailed);
    EXPECT_EQ(m_out.str(), grammar +
                               ":1:16: error 7 RC_BAD_ARGUMENT (refused by the check before loading; nothing "
                               "was sent): instruction 1 (ADD16), operand 2: no parameter 'ENDEV'\n");
    // Still 1: the first program stays enabled because nothing was sent.
    EXPECT_EQ(vc::GetParam(id, 0, 89), 1);

    const std::string late = File("late.ev", "EV 0\nIFZ COPY tgpos 5 pos ENDEV");
    EXPECT_EQ(Velmo({"event", late}), kExitFailed);
    // The number of transfers is left open, so the message is compared in two parts, before and
    // after it.
    EXPECT_EQ(m_out.str().rfind(late + ":2:5: error 7 RC_BAD_ARGUMENT (refused while loading, after ", 0), 0u)
        << m_out.str();
    EXPECT_NE(m_out.str().find(" transfers): instruction 1 (COPY): COPY cannot follow a condition; after IF or @ "
                               "come only ADD16, ADD32, SUB16, SUB32, MUL16A and MUL32L; the earlier program is "
                               "disabled (enable word 0)\n"),
              std::string::npos)
        << m_out.str();
    EXPECT_EQ(m_out.str().find("nothing was sent"), std::string::npos);
    // The load had already written 0 here, so the program of first.ev no longer runs although the
    // new one was refused.
    EXPECT_EQ(vc::GetParam(id, 0, 89), 0);
}

// On a terminal the line of the program is shown with a caret under the token.
TEST_F(Console, EventShowsTheLineAndACaretOnATerminal) {
    // The tab counts as one column: tab, IFNZ, blank, SUB32 and blank take 12, so poz is at 13.
    // The caret line repeats the tab and adds 11 blanks to match.
    const std::string path = File("prog.ev", "EV 1\n\tIFNZ SUB32 poz encp\nENDEV\n");
    EXPECT_EQ(VelmoWith({"event", path}, "", true), kExitFailed);
    EXPECT_EQ(m_out.str(), path +
                               ":2:13: error 7 RC_BAD_ARGUMENT (refused by the check before loading; nothing was "
                               "sent): instruction 1 (SUB32), operand 1: no parameter 'poz' (did you mean pos?)\n"
                               "\tIFNZ SUB32 poz encp\n"
                               "\t           ^~~\n");
    EXPECT_TRUE(Frames().empty());
}

// A file that cannot be read gives kExitFailed, not kExitUsage, since the command line itself was
// well formed. A directory and a missing path are tried with each verb.
TEST_F(Console, UnreadableFilesAreAFailureAtRunTime) {
    for (const std::string verb : {"run", "event", "plot"}) {
        std::vector<std::string> args = {verb, m_dir.string()};
        // Without an output, plot would stop with a usage error before it came to read the file.
        if (verb == "plot") args.insert(args.end(), {"-o", "-"});
        EXPECT_EQ(Velmo(args), kExitFailed) << verb;
        EXPECT_EQ(m_err.str(), "velmo " + verb + ": cannot read " + m_dir.string() + ": Is a directory\n");
        args[1] = (m_dir / "missing").string();
        EXPECT_EQ(Velmo(args), kExitFailed) << verb;
        EXPECT_NE(m_err.str().find("No such file or directory"), std::string::npos) << verb;
    }
    // The length 11 takes in the NUL and the text behind it. Unlike run, which refuses only the
    // line concerned, event rejects the whole file.
    EXPECT_EQ(Velmo({"event", File("nul_byte.ev", std::string("EV 0\0 ENDEV", 11))}), kExitFailed);
    EXPECT_NE(m_err.str().find("holds a NUL byte at byte 5"), std::string::npos) << m_err.str();
    EXPECT_TRUE(vc::GetLog(vc::DefaultController()).empty());
}

// A pattern matches the alias as well as the long name, and * stands for any ending. delayus and
// delayout share address 704 but differ in type, so both rows must appear.
TEST_F(Console, ParamsShowsTheDictionary) {
    EXPECT_EQ(Velmo({"params", "tgp"}), kExitOk);
    EXPECT_EQ(m_out.str(),
              "name       alias address  type                 read-only global\n"
              "tgpos      tgp         7  signed 32-bit        no        no\n");
    EXPECT_EQ(Velmo({"params", "delay*"}), kExitOk);
    EXPECT_EQ(m_out.str(),
              "name       alias address  type                 read-only global\n"
              "delayus    dlu       704  unsigned 32-bit      no        yes\n"
              "delayout   dlo       704  16-bit command/flag  yes       yes\n");
    EXPECT_EQ(Velmo({"params"}), kExitOk);
    const std::string all = m_out.str();
    // One heading line and the 82 rows of the parameter table; a row added to the table changes
    // this count.
    EXPECT_EQ(std::count(all.begin(), all.end(), '\n'), 83);
    EXPECT_EQ(Velmo({"params", "zzz"}), kExitFailed);
    EXPECT_EQ(m_err.str(), "velmo params: no parameter matches \"zzz\"\n");
}

// Ties the example files to the console's behaviour: editing an example can mean changing the
// values and counts expected here.
TEST_F(Console, ShippedExamplesRunAsTheySay) {
    const std::filesystem::path examples = VELMO_EXAMPLES;
    // An operator-program command file holds wr lines only: no comments, no
    // blank lines.
    std::ifstream commands(examples / "command-file.txt", std::ios::binary);
    std::string line;
    int lines = 0;
    while (std::getline(commands, line)) {
        ++lines;
        EXPECT_EQ(line.rfind("wr ", 0), 0u) << line;
    }
    // If the file could not be opened, the loop would run zero times and its checks would pass
    // unnoticed.
    EXPECT_GT(lines, 0);
    EXPECT_EQ(Velmo({"run", (examples / "command-file.txt").string()}), kExitOk) << m_out.str();
    EXPECT_EQ(vc::GetParam32(vc::DefaultController(), 1, 7), static_cast<uint32_t>(-3000));

    // The script contains a write to the read-only curvel on purpose, so failure is the expected
    // status, with exactly one of its 7 lines refused.
    EXPECT_EQ(Velmo({"run", (examples / "console-script.txt").string()}), kExitFailed);
    EXPECT_NE(m_out.str().find(": wr curvel 10 1  error 7 RC_BAD_ARGUMENT"), std::string::npos) << m_out.str();
    EXPECT_NE(m_out.str().find("\n7 lines sent, 1 failed\n"), std::string::npos) << m_out.str();
    EXPECT_EQ(Velmo({"event", (examples / "follow.ev").string()}), kExitOk) << m_out.str();
}

// The hint about access rights belongs only to a device that exists but cannot be opened. A wrong
// index gets an error without it, as advice on rights would mislead there.
TEST_F(Console, ADeviceTheDriverCannotOpenGetsTheAccessHint) {
    FT_HANDLE held = nullptr;
    // Holding device 0 open makes the console's own open fail with code 5. ASSERT is used because
    // the test means nothing without this handle.
    ASSERT_EQ(VELMO_Open(0, &held), RC_OK);
    EXPECT_EQ(Velmo({"exec", "wr tgvel 1"}), kExitFailed);
    // Released only after the console has run, and before the last case, so that the failure for
    // device 5 comes from its index alone.
    VELMO_Close(held);
    EXPECT_EQ(m_err.str().rfind("velmo: cannot open device 0: 5 RC_NOT_OPENED", 0), 0u) << m_err.str();
    // The hint must start on a line of its own, right after the closing bracket of the error
    // message.
    EXPECT_NE(m_err.str().find(std::string(")\n") + AccessHint()), std::string::npos) << m_err.str();
#ifndef _WIN32
    EXPECT_NE(m_err.str().find("install the udev rule 60-velmo.rules"), std::string::npos) << m_err.str();
#endif
    EXPECT_EQ(Velmo({"exec", "-d", "5", "wr tgvel 1"}), kExitFailed);
    EXPECT_EQ(m_err.str().find(AccessHint()), std::string::npos) << m_err.str();
}

}  // namespace
}  // namespace velmo::console
