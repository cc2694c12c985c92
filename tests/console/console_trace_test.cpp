// --trace: each FT_* call of a verb decoded on standard error.
#include "console_fixture.h"
#include "trace.h"

#include <regex>
#include <sstream>

namespace velmo::console {
namespace {

// The search resumes one character after each match, so overlapping matches count too: "aa" occurs
// twice in "aaa". `part` must not be empty, as an empty string matches at every position.
size_t CountOf(const std::string &text, const std::string &part) {
    size_t count = 0;
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++count;
    return count;
}

TEST_F(Console, TraceDecodesEveryCallOfTheVerb) {
    EXPECT_EQ(Velmo({"exec", "--trace", "wr tgpos 5000 1"}), kExitOk);
    const std::string err = m_err.str();
    EXPECT_EQ(err.rfind("trace: FT_Open: FT_OK\ntrace: FT_SetTimeouts 1000 ms, 1000 ms: FT_OK\n", 0), 0u) << err;
    // The 32-bit value is shown as two words, low word first: 5000 is 0x1388 0x0000. The expected
    // text stops at the checksum's prefix, so its value is left open.
    EXPECT_NE(err.find("trace: FT_Write 20 bytes, 20 taken: FT_OK\n"
                       "trace:   frame write32 channel 0 axis 1 address 7 data 0x1388 0x0000 checksum 0x"),
              std::string::npos)
        << err;
    EXPECT_NE(err.find("trace:   read word frame status (140)\ntrace: FT_Read 2 bytes, 2 read: FT_OK 00 00\n"),
              std::string::npos)
        << err;
    // Every call the controller saw but the close, which comes after the verb.
    const std::vector<vc::Transfer> log = vc::GetLog(vc::DefaultController());
    // An empty log has to stop the test here: back() would be undefined and size() - 1 would wrap
    // around.
    ASSERT_FALSE(log.empty());
    EXPECT_EQ(log.back().call, vc::Call::Close);
    // Each call gives one line starting "trace: FT_". The lines that decode its bytes have three
    // spaces after the colon, so they are not counted.
    EXPECT_EQ(CountOf(err, "trace: FT_"), log.size() - 1) << err;
    EXPECT_EQ(CountOf(err, "trace: FT_Write"), vc::Writes(log).size());

    // The same command without the option leaves standard error empty, so tracing does not carry
    // over from the run before.
    EXPECT_EQ(Velmo({"exec", "wr tgpos 5000 1"}), kExitOk);
    EXPECT_EQ(m_err.str(), "");
}

TEST_F(Console, OnATerminalTheTraceTellsTheTimeBetweenCalls) {
    EXPECT_EQ(VelmoWith({"exec", "--trace", "wr tgpos 5000 1", "rd tgpos 1"}, "", true), kExitOk);
    std::istringstream lines(m_err.str());
    // The time is a plus sign, seconds and exactly six decimals, placed before the name of the
    // call.
    const std::regex call(R"(trace: \+[0-9]+\.[0-9]{6} FT_[A-Za-z]+.*)");
    size_t calls = 0;
    for (std::string line; std::getline(lines, line);) {
        if (line.rfind("trace:   ", 0) == 0) continue;  // the decoding of a call
        EXPECT_TRUE(std::regex_match(line, call)) << line;
        ++calls;
    }
    // Without a lower bound the loop would also pass on an empty trace.
    EXPECT_GT(calls, 4u) << m_err.str();
}

TEST_F(Console, TraceOfAShellCoversItsVerbsOnce) {
    // Both the shell and its watch line ask for the trace. The counts of one show that the verbs
    // share the shell's single open device and that no call is printed twice.
    EXPECT_EQ(VelmoWith({"shell", "--trace"}, "watch --trace -n 1 --csv pos\nwr tgvel 1\n"), kExitOk);
    const std::string err = m_err.str();
    EXPECT_EQ(CountOf(err, "trace: FT_Open"), 1u) << err;
    EXPECT_EQ(CountOf(err, "trace:   frame read32 channel 0 axis 0 address 112"), 1u) << err;
    EXPECT_EQ(CountOf(err, "trace:   frame write32 channel 0 axis 0 address 2 data 0x0001 0x0000"), 1u) << err;
}

// One transfer and the complete text expected for it; `what` names the case when it fails.
struct TraceCase {
    const char *what;
    d2xx::Transfer transfer;
    const char *lines;
};

TEST(ConsoleTrace, CallsAreDecodedLineByLine) {
    const std::vector<uint8_t> reply(40, 0xAB);
    // The status reads repeat one three-byte command, so six bytes fold into a single line marked
    // (x2). A write that took nothing gets no decoding, a status other than FT_OK is given as its
    // number, and a reply as long as `reply` is cut off with "...".
    const TraceCase cases[] = {
        {"failed write",
         {d2xx::Call::Write, nullptr, 15, 0, 0, FT_IO_ERROR, {}, {}},
         "trace: FT_Write 15 bytes, 0 taken: status 4\n"},
        {"status reads",
         {d2xx::Call::Write, nullptr, 6, 0, 6, FT_OK, {69, 136, 0, 69, 136, 0}, {}},
         "trace: FT_Write 6 bytes, 6 taken: FT_OK\ntrace:   read word FIFO status (136) (x2)\n"},
        {"reset byte",
         {d2xx::Call::Write, nullptr, 4, 0, 4, FT_OK, {100, 127, 0, 0x5A}, {}},
         "trace: FT_Write 4 bytes, 4 taken: FT_OK\ntrace:   write byte reset (127) = 0x5A\n"},
        {"long read",
         {d2xx::Call::Read, nullptr, 40, 0, 40, FT_OK, {}, reply},
         "trace: FT_Read 40 bytes, 40 read: FT_OK AB AB AB AB AB AB AB AB AB AB AB AB AB AB AB AB AB AB AB AB AB AB AB "
         "AB AB AB AB AB AB AB AB AB ...\n"},
        {"purge", {d2xx::Call::Purge, nullptr, 3, 0, 0, FT_OK, {}, {}}, "trace: FT_Purge mask 3: FT_OK\n"},
        {"close", {d2xx::Call::Close, nullptr, 0, 0, 0, FT_INVALID_HANDLE, {}, {}}, "trace: FT_Close: status 1\n"},
    };
    for (const TraceCase &c : cases) EXPECT_EQ(TraceLines(c.transfer), c.lines) << c.what;
}

}  // namespace
}  // namespace velmo::console
