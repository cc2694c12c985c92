// The command routines: exact lines, channel flags, lock use, the retry
// rule on 10 inside and outside a run, and the yield after every attempt.
#include "recording_table.h"

#include <QTimer>

#include <gtest/gtest.h>

namespace formdemo::test {
namespace {

// `recorder` must be declared before `session`: the session is built from its table and, as
// members are destroyed in reverse order, goes away first. The handle is set by hand instead of
// through an open call, which keeps `calls` empty at the start; with a null handle the recorder
// would answer an error.
class SessionTest : public ::testing::Test {
protected:
    SessionTest() : session(recorder.table()) {
        recorder.watch(session);
        session.DeviceHandle = RecordingTable::Handle();
    }
    RecordingTable recorder;
    Session session;
};

TEST_F(SessionTest, ReadParamSendsRdOnChannelZeroUnderTheLock) {
    recorder.values["rd hmposp 2"] = -1500;
    int32_t value = 77;
    EXPECT_EQ(session.ReadParam("hmposp", 2, value), RC_OK);
    EXPECT_EQ(value, -1500);
    EXPECT_EQ(recorder.lines(), QStringList{"RD0 L rd hmposp 2"});
    EXPECT_EQ(recorder.calls[0].handle, RecordingTable::Handle());
}

TEST_F(SessionTest, ReadParamLeavesZeroAndReturnsTheCodeWhenNothingIsWritten) {
    recorder.results["rd encp 1"] = {RC_NO_REPLY};
    // The recorder writes nothing on a failed read, so the 0 checked below can only come from
    // ReadParam clearing the output itself.
    int32_t value = 77;
    EXPECT_EQ(session.ReadParam("encp", 1, value), RC_NO_REPLY);
    EXPECT_EQ(value, 0);
}

TEST_F(SessionTest, WriteParamIsDirectOnChannelZeroWithoutTheLock) {
    // The full-queue code is the one queued sends repeat on during a run. One recorded line shows
    // that a direct write hands it straight back.
    recorder.results["wr homeseq 5 1"] = {RC_COMMAND_FIFO_FULL};
    session.RunStopped = false;  // no retry for direct writes, not even in a run
    EXPECT_EQ(session.WriteParam("homeseq", "5", 1), RC_COMMAND_FIFO_FULL);
    EXPECT_EQ(recorder.lines(), QStringList{"WR0 - wr homeseq 5 1"});
}

// `codes` are the answers to successive attempts, `calls` is how many attempts must be made, and
// `result` is the code the caller gets, which is that of the last attempt.
struct RetryCase {
    const char *name;
    bool trigger;
    bool running;
    std::vector<int32_t> codes;
    int calls;
    int32_t result;
};
// Names the case in test listings instead of dumping its bytes.
void PrintTo(const RetryCase &c, std::ostream *os) { *os << c.name; }

class RetryTest : public SessionTest, public ::testing::WithParamInterface<RetryCase> {};

TEST_P(RetryTest, RepeatsOnTenOnlyDuringARun) {
    const RetryCase &c = GetParam();
    const std::string line = c.trigger ? "wt proffin 0" : "wr tgpos 5 0";
    recorder.results[line] = c.codes;
    session.RunStopped = !c.running;
    const int32_t rc =
        c.trigger ? session.SendTrigger(QString::fromStdString(line)) : session.SendWrite(QString::fromStdString(line));
    EXPECT_EQ(rc, c.result);
    // Compares the exact count, so a repeat too many fails as well as one too few. It also guards
    // the loop below from passing on an empty log.
    ASSERT_EQ(static_cast<int>(recorder.calls.size()), c.calls);
    for (const Call &call : recorder.calls) {
        EXPECT_EQ(call.kind, c.trigger ? Call::WT : Call::WR);
        EXPECT_EQ(call.line, line);
        // Each attempt holds the lock exactly once; a repeat that took it again without giving it
        // back would show depth 2.
        EXPECT_EQ(call.lockDepth, 1);
        if (!c.trigger) {
            EXPECT_EQ(call.channel, -1);
        }
    }
    EXPECT_EQ(session.CommandLock.depth(), 0);
}

// Where no repeat is expected, a 0 waits behind the failure code: with {10, 0} outside a run, a
// wrong second attempt would return 0 and count 2 calls. In a run, {10, 10, 10, 0} takes four
// calls, the last one accepted.
INSTANTIATE_TEST_SUITE_P(Cases, RetryTest,
                         ::testing::Values(RetryCase{"WriteOutsideRunOnce", false, false, {10, 0}, 1, 10},
                                           RetryCase{"TriggerOutsideRunOnce", true, false, {10, 0}, 1, 10},
                                           RetryCase{"WriteInRunUntilAccepted", false, true, {10, 10, 10, 0}, 4, 0},
                                           RetryCase{"TriggerInRunUntilAccepted", true, true, {10, 10, 0}, 3, 0},
                                           RetryCase{"InRunOtherFailureOnce", false, true, {4, 0}, 1, 4},
                                           RetryCase{"SuccessOnce", false, true, {0}, 1, 0}),
                         [](const ::testing::TestParamInfo<RetryCase> &p) { return std::string(p.param.name); });

TEST_F(SessionTest, StopDuringTheYieldEndsTheRepetitionAfterTheAttemptInProgress) {
    session.RunStopped = false;
    int attempts = 0;
    recorder.onCall = [&](const Call &) -> std::optional<int32_t> {
        // The timer is only queued here and fires once events are processed, which happens after
        // this attempt has returned. Every attempt answers "full", so the changed flag is the only
        // thing that can end the loop.
        if (++attempts == 3)  // the stop click arrives in the yield after attempt 3
            QTimer::singleShot(0, [&] { session.RunStopped = true; });
        return RC_COMMAND_FIFO_FULL;
    };
    EXPECT_EQ(session.SendWrite("wr mov -1 0"), RC_COMMAND_FIFO_FULL);
    EXPECT_EQ(attempts, 3);
}

TEST_F(SessionTest, QueuedSendsYieldAfterEveryAttemptDirectCallsDoNot) {
    bool served = false;
    // A zero timer fires only when events are processed, so `served` tells whether a call yielded.
    // The read and the direct write must leave it false.
    QTimer::singleShot(0, [&] { served = true; });
    int32_t value = 0;
    session.ReadParam("curvel", 0, value);
    session.WriteParam("jog", "0", 0);
    EXPECT_FALSE(served);
    session.SendWrite("wr error 0 0");  // succeeds, and still yields
    EXPECT_TRUE(served);
}

TEST_F(SessionTest, TimerTickDuringTheYieldReadsWithoutDeadlock) {
    int32_t speed = 0;
    int32_t rc = -1;
    // Queued now but run inside SendWrite's yield, so the value set on the next line is in place
    // by then.
    QTimer::singleShot(0, [&] { rc = session.ReadParam("curvel", 1, speed); });
    recorder.values["rd curvel 1"] = 321;
    session.SendWrite("wr tgpos 100 1");
    EXPECT_EQ(rc, RC_OK);
    EXPECT_EQ(speed, 321);
    ASSERT_EQ(recorder.calls.size(), 2u);
    // The yield happens while SendWrite still holds the lock, and the read takes it a second time
    // on the same thread. The lock therefore has to be recursive; a plain mutex would hang here.
    EXPECT_EQ(recorder.calls[1].lockDepth, 2);  // taken again inside the yield
    EXPECT_EQ(session.CommandLock.depth(), 0);
}

// The second line, "wr mov", must not follow a refused target, or the axis would be told to move
// without having accepted the new position. The text "12x" is not checked before sending; the
// refusal comes from the library's answer.
TEST_F(SessionTest, MoveAxisToStopsAtAFailedFirstLine) {
    recorder.results["wr tgpos 12x 2"] = {RC_BAD_ARGUMENT};
    EXPECT_EQ(session.MoveAxisTo("12x", 2), RC_BAD_ARGUMENT);
    EXPECT_EQ(recorder.lines(), QStringList{"WR-1 L wr tgpos 12x 2"});
}

// MoveAxisTo sends the first two lines, WaitAxisDone the next three and PauseAfterPoint the last
// four. The spaces around 7 survive, hence the double spaces in the first line. The 1000 is the
// session's initial pause.
TEST_F(SessionTest, MotionSequencesSendTheirFixedFragments) {
    EXPECT_EQ(session.MoveAxisTo(" 7 ", 1), RC_OK);  // the text goes in untouched
    EXPECT_EQ(session.WaitAxisDone(1), RC_OK);
    EXPECT_EQ(session.PauseAfterPoint(), RC_OK);
    EXPECT_EQ(recorder.lines(), (QStringList{
                                    "WR-1 L wr tgpos  7  1",
                                    "WR-1 L wr mov -1 1",
                                    "WR-1 L wr waitfilt ffffh",
                                    "WR-1 L wr waitequ ffffh",
                                    "WT L wt proffin 1",
                                    "WR-1 L wr delayus 1000",
                                    "WR-1 L wr waitfilt 1h",
                                    "WR-1 L wr waitequ 1h",
                                    "WT L wt delayout",
                                }));
}

// The trigger line "wt proffin 0" is missing from the expected list because the second write
// failed.
TEST_F(SessionTest, WaitAxisDoneStopsAtTheFirstFailure) {
    recorder.results["wr waitequ ffffh"] = {RC_NOT_ACKNOWLEDGED};
    EXPECT_EQ(session.WaitAxisDone(0), RC_NOT_ACKNOWLEDGED);
    EXPECT_EQ(recorder.lines(), (QStringList{"WR-1 L wr waitfilt ffffh", "WR-1 L wr waitequ ffffh"}));
}

TEST_F(SessionTest, PauseAfterPointFormatsPauseMicrosAsSignedDecimal) {
    for (const int32_t pause : {0, -5, 2147483647}) {
        recorder.clear();
        session.PauseMicros = pause;
        // Refusing the second line cuts the sequence short, so just the line with the number and
        // the refused one are left to compare. A negative pause and the largest int32_t go out as
        // they are, without clamping.
        recorder.results["wr waitfilt 1h"] = {RC_TRANSFER_FAILED};
        EXPECT_EQ(session.PauseAfterPoint(), RC_TRANSFER_FAILED);
        EXPECT_EQ(recorder.lines(),
                  (QStringList{"WR-1 L wr delayus " + QString::number(pause), "WR-1 L wr waitfilt 1h"}));
    }
}

// Each routine fails by itself once the end has begun, and the recorder sees no call at all.
// BeginEnding also sets RunStopped, which ends a repetition still under way, and ReadParam clears
// its output even though it never asks the library.
TEST_F(SessionTest, AfterTheEndBeganNothingReachesTheLibrary) {
    session.RunStopped = false;
    session.BeginEnding();
    int32_t value = 5;
    EXPECT_NE(session.ReadParam("encp", 0, value), RC_OK);
    EXPECT_EQ(value, 0);
    EXPECT_NE(session.SendWrite("wr error 0 0"), RC_OK);
    EXPECT_NE(session.SendTrigger("wt delayout"), RC_OK);
    EXPECT_NE(session.WriteDirect("wr jog 0 0"), RC_OK);
    EXPECT_TRUE(session.RunStopped);
    EXPECT_TRUE(recorder.calls.empty());
}

}  // namespace
}  // namespace formdemo::test
