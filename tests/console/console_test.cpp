// The console's verbs: what they print, their exit status, and what
// reached the virtual controller.
#include "console_fixture.h"

namespace velmo::console {
namespace {

// The fixture already holds one controller, so the one added here is listed second, under index 1.
// Columns are separated by two spaces, since a description may itself contain single spaces.
TEST_F(Console, ListShowsIndexDescriptionSerialKindAndPlace) {
    vc::DeviceInfo second;
    second.description = "Bench Controller";
    second.serial = "VV000002";
    vc::AddController(second);
    EXPECT_EQ(Velmo({"list"}), kExitOk);
    EXPECT_EQ(m_out.str(),
              "0  Velmo Virtual Controller  VV000001  virtual  this process\n"
              "1  Bench Controller  VV000002  virtual  this process\n");
}

TEST_F(Console, ExecWritesAndReadsInDecimalAndHex) {
    // The hexadecimal form has the width of the parameter: tgpos is 32 bits, so -5000 is 2^32 -
    // 5000 = 0xFFFFEC78, while jerk and actvel are 16 bits and get four digits. jerk is also
    // unsigned, so 65535 is read back as 65535 and not as -1.
    EXPECT_EQ(Velmo({"exec", "wr tgpos -5000 1", "rd tgpos 1", "wr jerk 65535", "rd jerk", "rd actvel 1"}), kExitOk);
    EXPECT_EQ(m_out.str(),
              "wr tgpos -5000 1  ok\n"
              "rd tgpos 1  = -5000 (0xFFFFEC78)\n"
              "wr jerk 65535  ok\n"
              "rd jerk  = 65535 (0xFFFF)\n"
              "rd actvel 1  = 0 (0x0000)\n");
}

TEST_F(Console, ReadIsPrintedByTheTypeOfTheParameterRead) {
    // A vertical tab separates nothing in the text language: the verb token
    // is "rd\vjerk" and the parameter read is pos, 32 bits wide.
    vc::SetParam32(vc::DefaultController(), 0, 112, 0x12345678);
    // If the type were taken from the word "jerk" in the verb token, the value would be cut to 16
    // bits and printed with four digits; all eight digits show that the type of pos was used.
    EXPECT_EQ(Velmo({"exec", "rd\vjerk pos"}), kExitOk);
    // The echo shows the vertical tab escaped, as every control character.
    EXPECT_EQ(m_out.str(), "rd\\x0Bjerk pos  = 305419896 (0x12345678)\n");
}

TEST_F(Console, ExecReportsEveryFailureAndGoesOn) {
    // The last line succeeds, yet the status is kExitFailed: one failure anywhere decides it, and
    // a refused line does not keep the next from being sent. Columns count from 1, so in "wr
    // curvel 10 0" the name starts at column 4.
    EXPECT_EQ(Velmo({"exec", "wr curvel 10 0", "hello", "wr tgvel 5"}), kExitFailed);
    EXPECT_EQ(m_out.str(),
              "wr curvel 10 0  error 7 RC_BAD_ARGUMENT (the line was refused; nothing was sent): "
              "column 4: curvel is read-only\n"
              "hello  error 7 RC_BAD_ARGUMENT (the line was refused; nothing was sent): "
              "column 1: not a wr, rd, wt or LD line\n"
              "wr tgvel 5  ok\n");
}

TEST_F(Console, ExecNamesTheLinksFailures) {
    // The FIFO is stuck on channel 1 only, so the command below needs -c 1 to meet it. As it stays
    // stuck for good, the call has to give up and report the code instead of waiting on.
    vc::StickCdHalfFull(vc::DefaultController(), 1, vc::kForever);
    EXPECT_EQ(Velmo({"exec", "-c", "1", "wr mov -1 0"}), kExitFailed);
    EXPECT_EQ(m_out.str(), "wr mov -1 0  error 10 RC_COMMAND_FIFO_FULL (the command FIFO is half full: call again)\n");
}

TEST_F(Console, ExecChoosesDeviceAndChannel) {
    vc::DeviceInfo second;
    second.description = "Bench Controller";
    const vc::DeviceId bench = vc::AddController(second);
    vc::SetClockMode(bench, vc::ClockMode::Manual);
    // The device is picked by its description and the channel by -c. The last number of the LD
    // line is the axis, which is why the value 7 is looked up at axis 2, address 2 (tgvel).
    EXPECT_EQ(Velmo({"exec", "-d", "Bench Controller", "-c", "1", "LD tgvel 1 7 2"}), kExitOk);
    EXPECT_EQ(vc::GetParam(bench, 2, 2), 7);
    const std::vector<vc::Frame> frames = vc::DecodeFrames(vc::GetLog(bench));
    ASSERT_EQ(frames.size(), 1u);
    EXPECT_EQ(frames[0].channel, 1);

    // The same option also takes an index: the bench controller was added after the default one,
    // so it is number 1.
    EXPECT_EQ(Velmo({"exec", "-d", "1", "wr tgvel 9"}), kExitOk);
    EXPECT_EQ(vc::GetParam(bench, 0, 2), 9);
}

TEST_F(Console, UsageErrorsAreStatusTwoAndADeviceThatCannotBeOpenedOne) {
    // A well-formed command line whose device is missing is a failure at run time, status 1. The
    // runs with status 2 below fail on the command line itself, such as -c 2, where the channels
    // are 0 and 1.
    EXPECT_EQ(Velmo({"exec", "-d", "7", "wr tgvel 5"}), kExitFailed);
    EXPECT_NE(m_err.str().find("cannot open device \"7\": 6 RC_NOT_FOUND"), std::string::npos) << m_err.str();
    EXPECT_EQ(Velmo({"exec", "-d", "No Such Controller", "wr tgvel 5"}), kExitFailed);
    EXPECT_EQ(Velmo({"exec", "-c", "2", "wr tgvel 5"}), kExitUsage);
    EXPECT_EQ(Velmo({"exec"}), kExitUsage);
    EXPECT_EQ(Velmo({"exec", "--bogus", "wr tgvel 5"}), kExitUsage);
    EXPECT_EQ(Velmo({"exec", "-d"}), kExitUsage);
    // Comparing the whole text works because m_err holds the output of the latest run only; the
    // messages of the earlier runs are gone.
    EXPECT_EQ(m_err.str(), "velmo exec: -d needs a value\nTry `velmo exec --help`.\n");
    EXPECT_EQ(Velmo({"frobnicate"}), kExitUsage);
    EXPECT_EQ(Velmo({}), kExitUsage);
    EXPECT_TRUE(Frames().empty());
}

TEST_F(Console, RunNamesTheLineOfEveryFailure) {
    // The file mixes CRLF and LF endings, has a comment and an empty line, and ends without a
    // newline. None of this may disturb the commands or the line numbers.
    const std::string path = File("setup.txt",
                                  "# limits\r\n"
                                  "wr maxvel 20000 1\r\n"
                                  "\n"
                                  "wr curvel 10 0\n"
                                  "rd maxvel 1\n"
                                  "rd nosuch");
    EXPECT_EQ(Velmo({"run", path}), kExitFailed);
    EXPECT_EQ(m_out.str(), "2: wr maxvel 20000 1  ok\n" + path +
                               ":4: wr curvel 10 0  error 7 RC_BAD_ARGUMENT (the line was refused; nothing was sent): "
                               "column 4: curvel is read-only\n"
                               "5: rd maxvel 1  = 20000 (0x00004E20)\n" +
                               path +
                               ":6: rd nosuch  error 7 RC_BAD_ARGUMENT (the line was refused; nothing was sent): "
                               "column 4: no parameter 'nosuch'\n"
                               "4 lines sent, 2 failed\n");

    EXPECT_EQ(Velmo({"run", File("good.txt", "wr tgvel 1\nwr tgvel 2\n")}), kExitOk);
    // A file that cannot be read is a failure at run time, not a usage error.
    EXPECT_EQ(Velmo({"run", (m_dir / "missing.txt").string()}), kExitFailed);
}

TEST_F(Console, EventLoadsAProgramOnTheChosenChannel) {
    const std::string path = File("prog.ev", "EV 1\nIFNZ SUB32 pos encp\nENDEV\n");
    EXPECT_EQ(Velmo({"event", path, "1"}), kExitOk);
    EXPECT_EQ(m_out.str(), path + ": event program loaded on channel 1\n");
    const std::vector<vc::Frame> frames = Frames();
    ASSERT_EQ(frames.size(), 8u);
    EXPECT_EQ(frames[1].channel, 1);
    EXPECT_EQ(frames[1].data, std::vector<uint16_t>{0x1206});
    EXPECT_EQ(vc::GetParam(vc::DefaultController(), 1, 89), 1);

    // A program that is refused gives status 1 with its error on standard output, whereas a
    // channel out of range, as in the last run, is a usage error.
    EXPECT_EQ(Velmo({"event", File("bad.ev", "EV 4 ENDEV")}), kExitFailed);
    EXPECT_NE(m_out.str().find("error 7 RC_BAD_ARGUMENT"), std::string::npos);
    EXPECT_EQ(Velmo({"event", path, "2"}), kExitUsage);
}

TEST_F(Console, HelpForEveryVerb) {
    // Going through Verbs() means that a newly added verb is held to the same help layout without
    // a change here.
    for (const Verb &verb : Verbs()) {
        SCOPED_TRACE(verb.name);
        EXPECT_EQ(Velmo({verb.name, "--help"}), kExitOk);
        const std::string usage = std::string("Usage: velmo ") + verb.name;
        // rfind with position 0 can match at the start only, so this checks that the text begins
        // with the usage line.
        EXPECT_EQ(m_out.str().rfind(usage, 0), 0u);
        EXPECT_NE(m_out.str().find("\nOptions:\n"), std::string::npos);
        EXPECT_NE(m_out.str().find("  -h, --help"), std::string::npos);
        EXPECT_NE(m_out.str().find("\nExit status: 0 success, 1 a failure at run time, 2 a usage error"),
                  std::string::npos);
        EXPECT_EQ(Velmo({"help", verb.name}), kExitOk);
        EXPECT_EQ(m_out.str().rfind(usage, 0), 0u);
    }
    EXPECT_EQ(Velmo({"--help"}), kExitOk);
    EXPECT_NE(m_out.str().find("exec"), std::string::npos);
    EXPECT_NE(m_out.str().find("\n  2    a usage error"), std::string::npos);
    for (const char *help : {"--help", "-h"}) {
        EXPECT_EQ(Velmo({"help", help}), kExitOk) << help;
        EXPECT_EQ(m_out.str().rfind("Usage: velmo help [VERB]\n", 0), 0u) << help;
    }
    // help takes its argument for the name of a verb, so an unknown option is reported as an
    // unknown verb.
    EXPECT_EQ(Velmo({"help", "--bogus"}), kExitUsage);
    EXPECT_EQ(m_err.str(), "velmo help: no verb \"--bogus\"\nTry `velmo --help`.\n");
    EXPECT_EQ(Velmo({"help", "exec", "run"}), kExitUsage);
    EXPECT_TRUE(Frames().empty());
}

}  // namespace
}  // namespace velmo::console
