// The shell on a console where the line reader is the plain one (Windows):
// a prompt before every line, a failed line does not fail the session, and
// the session ends at exit or at the end of input.
#include "console_fixture.h"

namespace velmo::console {
namespace {

TEST_F(Console, PlainShellPromptsForEveryLine) {
    const struct {
        const char *input;
        const char *out;
    } cases[] = {
        {"wr tgvel 5 1\r\nrd tgvel 1\n\nexit\nrd tgvel 1\n", "velmo> ok\nvelmo> = 5 (0x00000005)\nvelmo> velmo> \n"},
        // The caret stands under the name on the line the console echoed
        // after the prompt.
        {"wr curvel 1 0\n",
         "velmo>           ^~~~~~\n"
         "error 7 RC_BAD_ARGUMENT (the line was refused; nothing was sent): column 4: curvel is read-only\n"
         "velmo> \n"},
        {"", "velmo> \n"},
    };
    for (const auto &c : cases) {
        EXPECT_EQ(VelmoWith({"shell"}, c.input, false, true), kExitOk) << c.input;
        EXPECT_EQ(m_out.str(), c.out) << c.input;
        EXPECT_EQ(m_err.str(), "") << c.input;
    }
}

TEST_F(Console, PlainShellEndsAtALineTooLong) {
    EXPECT_EQ(
        VelmoWith({"shell"}, "wr tgvel 5 1\n" + std::string(kMaxLineBytes + 1, 'x') + "\nwr tgvel 6 1\n", false, true),
        kExitOk);
    EXPECT_EQ(m_out.str(), "velmo> ok\nvelmo> \n");
    EXPECT_EQ(m_err.str(), "velmo shell: the line is longer than 4096 bytes; the session ends\n");
    EXPECT_EQ(vc::GetParam(vc::DefaultController(), 1, 2), 5);
}

}  // namespace
}  // namespace velmo::console
