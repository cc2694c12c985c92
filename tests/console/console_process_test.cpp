// The console binary as a user runs it: exit statuses, output errors,
// Ctrl-C, and what a terminal shows.
#include "process.h"
#include "velmodll_version.h"
#include "verbs.h"

#include <gtest/gtest.h>
#include <signal.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

namespace velmo::console {
namespace {

using testing::ProcessResult;
using testing::RunVelmo;

// The process id in the file name keeps test processes that run at the same time from sharing a
// file. The caller removes the file.
std::string TempFile(const std::string &name, const std::string &text) {
    const std::filesystem::path path =
        std::filesystem::temp_directory_path() / ("velmo_process_" + std::to_string(getpid()) + "_" + name);
    // The unnamed stream closes at the end of this statement, so the text is on disk before a
    // child process opens the path.
    std::ofstream(path, std::ios::binary) << text;
    return path.string();
}

TEST(ConsoleProcess, VersionNamesTheProgram) {
    const ProcessResult result = RunVelmo({"--version"});
    EXPECT_EQ(result.status, kExitOk);
    // rfind with position 0 matches at the very start or not at all, so this is a prefix check;
    // text after the first line is left open.
    EXPECT_EQ(result.out.rfind("velmo " VELMODLL_VERSION_STRING "\n", 0), 0u) << result.out;
}

TEST(ConsoleProcess, ADirectoryIsAFileThatCannotBeRead) {
    for (const char *verb : {"run", "event"}) {
        const ProcessResult result = RunVelmo({verb, "/"});
        EXPECT_EQ(result.status, kExitFailed) << verb;
        EXPECT_EQ(result.err, std::string("velmo ") + verb + ": cannot read /: Is a directory\n");
    }
}

TEST(ConsoleProcess, AnEndlessLineEndsTheRunInBoundedMemory) {
    // /dev/zero delivers no newline and no end of input, so the length limit is what ends the run.
    // The refused line counts as failed, not as sent.
    const ProcessResult result = RunVelmo({"run", "/dev/zero"});
    EXPECT_EQ(result.status, kExitFailed);
    EXPECT_EQ(result.out,
              "/dev/zero:1: the line is longer than 4096 bytes: not a console script, the run stops\n"
              "0 lines sent, 1 failed\n");
}

TEST(ConsoleProcess, OutputThatCannotBeWrittenIsReported) {
    // Writes to /dev/full fail with ENOSPC. The line itself is valid, so the failed status comes
    // from the output alone.
    const ProcessResult full = testing::RunVelmoInto({"exec", "wr tgvel 1"}, "/dev/full");
    EXPECT_EQ(full.status, kExitFailed);
    EXPECT_EQ(full.err, "velmo: cannot write the output: No space left on device\n");

    // A reader that has gone, as with `| head -1`.
    std::string script;
    for (int i = 0; i < 2000; ++i) script += "wr tgvel " + std::to_string(i) + "\n";
    testing::RunningVelmo running({"run", "-"});
    running.Write(script);
    // Waiting for the first result shows that the run is printing before its reader goes away. The
    // expected status and message also require the program to outlive SIGPIPE, whose default
    // action would kill it silently.
    ASSERT_TRUE(running.ReadUntil("1: wr tgvel 0  ok\n"));
    running.CloseOutput();
    const ProcessResult result = running.Finish();
    EXPECT_EQ(result.status, kExitFailed);
    EXPECT_EQ(result.err, "velmo: cannot write the output: Broken pipe\n");
}

TEST(ConsoleProcess, CtrlCFinishesTheLineInFlightAndPrintsTheSummary) {
    testing::RunningVelmo running({"run", "-"});
    running.Write("wr tgvel 1\nwr tgvel 2\n");
    // The signal waits for the second result, which makes the summary's count of 2 exact.
    ASSERT_TRUE(running.ReadUntil("2: wr tgvel 2  ok\n"));
    running.Signal(SIGINT);
    const ProcessResult result = running.Finish();
    // 130 is the shell convention for a death by signal: 128 plus 2, the number of SIGINT.
    EXPECT_EQ(result.status, 130);
    EXPECT_EQ(result.out, "1: wr tgvel 1  ok\n2: wr tgvel 2  ok\ninterrupted: 2 lines sent, 0 failed\n");
}

TEST(ConsoleProcess, FlashProgressBarOnATerminalOnly) {
    const std::string image = TempFile("image.bin", std::string(3000, 'x'));
    const ProcessResult terminal = testing::RunVelmoOnTerminal({"flash", "write", image});
    EXPECT_EQ(terminal.status, kExitOk) << terminal.out;
    // Six pages of 256 bytes make 1536. 1536 of 3000 is 51.2 %, shown as 51, and fills 10 of the
    // bar's 20 cells.
    EXPECT_NE(terminal.out.find("\r[##########----------]  51%  1536/3000 bytes  "), std::string::npos) << terminal.out;
    EXPECT_NE(terminal.out.find("\r[####################] 100%  3000/3000 bytes  "), std::string::npos);
    // The sequence ESC [K erases to the end of the row, so a shorter text leaves no remains of a
    // longer one.
    EXPECT_NE(terminal.out.find(" left\x1b[K"), std::string::npos);

    const ProcessResult piped = RunVelmo({"flash", "write", image});
    EXPECT_EQ(piped.status, kExitOk);
    EXPECT_EQ(piped.err, "");
    EXPECT_EQ(piped.out.find('\r'), std::string::npos) << piped.out;
    // 3000 / 256 is 11.7, so the last page is a partial one and the count is 12.
    EXPECT_NE(piped.out.find("wrote 3000 bytes in 12 pages in "), std::string::npos) << piped.out;
    std::remove(image.c_str());
}

TEST(ConsoleProcess, ShellOnATerminalEditsLinesAndKeepsHistory) {
    const std::filesystem::path state =
        std::filesystem::temp_directory_path() / ("velmo_state_" + std::to_string(getpid()));
    // The child inherits this variable, so its history lands in a directory of the test and not in
    // the user's own. It is unset after the run so that later tests do not inherit it.
    setenv("XDG_STATE_HOME", state.c_str(), 1);
    // The tab follows tgpo and the 3 follows the tab directly. The history line expected below
    // therefore needs the completion to add both the missing s and the blank.
    const ProcessResult result = testing::RunVelmoOnTerminal({"shell"}, "wr tgpos 42 3\nrd tgpo\t3\nexit\n");
    unsetenv("XDG_STATE_HOME");
    EXPECT_EQ(result.status, kExitOk) << result.out;
    EXPECT_NE(result.out.find("velmo> "), std::string::npos) << result.out;
    EXPECT_NE(result.out.find("= 42 (0x0000002A)"), std::string::npos) << result.out;
    std::ifstream history(state / "velmo" / "history");
    const std::string saved((std::istreambuf_iterator<char>(history)), std::istreambuf_iterator<char>());
    // libedit keeps blanks as \040.
    EXPECT_NE(saved.find("wr\\040tgpos\\04042\\0403\n"), std::string::npos) << saved;
    // Tab completed the parameter name.
    EXPECT_NE(saved.find("rd\\040tgpos\\0403\n"), std::string::npos) << saved;
    std::filesystem::remove_all(state);
}

TEST(ConsoleProcess, CtrlCInTheShellStopsAWatchAndReturnsToThePrompt) {
    testing::RunningVelmo shell({"shell"}, true);
    ASSERT_TRUE(shell.ReadUntil("velmo> "));
    // The watch has no sample count, so it goes on until Ctrl-C. The header and an erase sequence
    // are awaited first, so that the key arrives while it draws.
    shell.Write("watch -i 20 pos,status\n");
    ASSERT_TRUE(shell.ReadUntil("pos[0]"));
    ASSERT_TRUE(shell.ReadUntil("\x1b[K"));
    shell.Write("\x03");
    ASSERT_TRUE(shell.ReadUntil("velmo> "));
    // A read after the interrupt shows that the session still has a working device.
    shell.Write("rd pos\n");
    ASSERT_TRUE(shell.ReadUntil("= 0 (0x00000000)"));
    shell.Write("exit\n");
    const ProcessResult result = shell.Finish();
    EXPECT_EQ(result.status, kExitOk) << result.out;
}

TEST(ConsoleProcess, WaitShowsTheTimeWaitedOnATerminal) {
    // Status stays 0, so the condition for 1 cannot come true and the wait runs into its 0.2 s
    // limit.
    const ProcessResult result = testing::RunVelmoOnTerminal({"wait", "-t", "0.2", "-i", "20", "status", "0", "1"});
    EXPECT_EQ(result.status, kExitFailed);
    EXPECT_NE(result.out.find("\rwaiting for status[0] & 0xFFFF == 0x1: 0.0 s, now 0 (0x0000)\x1b[K"),
              std::string::npos)
        << result.out;
    EXPECT_NE(result.out.find("timed out after 0.2 s waiting for status[0]"), std::string::npos) << result.out;
}

}  // namespace
}  // namespace velmo::console
