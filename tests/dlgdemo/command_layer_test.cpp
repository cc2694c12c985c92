// The command routines and motion sequences against the recording table:
// lines, channel flags, the function used, the lock, and the repetition on 10.
#include "command_layer.h"
#include "motion_sequences.h"
#include "recording_library.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <atomic>
#include <deque>

namespace dlgdemo {

using ::testing::ElementsAre;
using ::testing::ElementsAreArray;

namespace {

// Runs a CommandLayer on the function table of a RecordingLibrary, which notes each call and can
// answer it through a hook. No device is open until a test calls Connect or OpenDevice.
class CommandLayerTest : public ::testing::Test {
protected:
    // Shows the library the layer whose lock it checks, which is where lockHeld in the recorded
    // calls comes from.
    CommandLayerTest() { library.Watch(layer); }

    // Clears the record after opening, so that tests count just their own calls.
    void Connect() {
        ASSERT_EQ(layer.OpenDevice("Velmo Virtual Controller"), 0);
        library.Clear();
    }

    // Answers the text commands with these results in turn, then with 0.
    void Answer(std::deque<int32_t> results) {
        // The queue is held by a shared pointer, so copies of the hook take from the same results.
        library.SetHook([results = std::make_shared<std::deque<int32_t>>(std::move(results))](
                            const LibraryCall &, int32_t *) -> std::optional<int32_t> {
            // An empty optional leaves the answer to the recording library itself.
            if (results->empty()) return std::nullopt;
            const int32_t rc = results->front();
            results->pop_front();
            return rc;
        });
    }

    // Must be declared before layer, whose initializer takes the table from it. Members are
    // destroyed in reverse order, so the library also outlives the layer.
    RecordingLibrary library;
    CommandLayer layer{library.Table()};
};

TEST_F(CommandLayerTest, RoutinesFormatTheirLinesOnTheirChannels) {
    Connect();
    int32_t value = 99;
    layer.ReadParam("pos", 2, value);
    layer.WriteParam("maxvel", -20000, 1);
    layer.SendCommandLine("wr accel 5 0 and the rest");
    layer.QueueWrite("tgpos", 12000, 0);
    layer.QueueWriteText("gear", "&pos", 1);
    layer.QueueProfileWait(2);
    // The prefix tells which library function took the line. WriteParam and SendCommandLine both
    // use WR0, the queued writes use WR1 and the profile wait uses WT.
    EXPECT_THAT(library.Lines(), ElementsAre("RD0 rd pos 2", "WR0 wr maxvel -20000 1", "WR0 wr accel 5 0 and the rest",
                                             "WR1 wr tgpos 12000 0", "WR1 wr gear &pos 1", "WT wt proffin 2"));
    for (const LibraryCall &call : library.Calls()) EXPECT_EQ(call.handle, FakeHandle(0)) << Describe(call);
}

TEST_F(CommandLayerTest, TheLockIsHeldAroundEachLibraryCallAndReleasedAfterIt) {
    uint32_t count = 0;
    std::string description;
    layer.CountDevices(count);
    layer.DescribeDevice(0, description);
    layer.OpenDevice(description);
    int32_t value = 0;
    layer.ReadParam("pos", 0, value);
    layer.WriteParam("jog", 0, 0);
    layer.SendCommandLine("wr jog 0 0");
    // Refuses the next queued write twice, so the lock is also checked on repeated attempts.
    Answer({10, 10});
    layer.QueueWrite("mov", -1, 0);
    layer.QueueWriteText("gear", "&pos", 0);
    layer.QueueProfileWait(0);
    layer.CloseDevice();
    EXPECT_FALSE(layer.Lock().HeldByThisThread());
    const auto calls = library.Calls();
    // Three device calls, three direct commands, three attempts at mov, one gear line, one wait
    // and one Close make 12.
    ASSERT_EQ(calls.size(), 12u);
    for (const LibraryCall &call : calls) EXPECT_TRUE(call.lockHeld) << Describe(call);
}

TEST_F(CommandLayerTest, QueuedRoutinesRepeatWhileTheFifoIsHalfFull) {
    struct Case {
        const char *name;
        std::deque<int32_t> results;
        int32_t rc;
        size_t calls;
    };
    // Only 10 leads to another attempt; any other result in these rows is returned at once. The
    // results 10, 7 therefore take two calls and return 7.
    const Case cases[] = {
        {"10, 10, 10, 0", {10, 10, 10, 0}, 0, 4},
        {"10, 7", {10, 7}, 7, 2},
        {"8 at once", {8}, 8, 1},
    };
    Connect();
    for (const Case &c : cases) {
        using Routine = std::function<int32_t()>;
        const Routine routines[] = {
            [&] { return layer.QueueWrite("tgpos", 1, 0); },
            [&] { return layer.QueueWriteText("gear", "&pos", 0); },
            [&] { return layer.QueueProfileWait(0); },
        };
        for (const Routine &routine : routines) {
            library.Clear();
            // Refilled for each routine, since the one before has used up the queue.
            Answer(c.results);
            EXPECT_EQ(routine(), c.rc) << c.name;
            EXPECT_EQ(library.Calls().size(), c.calls) << c.name;
        }
    }
}

TEST_F(CommandLayerTest, TheRepetitionIgnoresRunActive) {
    Connect();
    layer.SetRunActive(true);
    // The flag is cleared during the first attempt, yet the routine goes on: the answers are 10,
    // 10, 0, which makes three calls. A loop that watched the flag would return 10 early.
    library.SetHook([this, n = 0](const LibraryCall &, int32_t *) mutable -> std::optional<int32_t> {
        layer.SetRunActive(false);
        return ++n < 3 ? 10 : 0;
    });
    EXPECT_EQ(layer.QueueWrite("mov", -1, 1), 0);
    EXPECT_EQ(library.Calls().size(), 3u);
}

TEST_F(CommandLayerTest, ChannelZeroRoutinesAreNotRepeated) {
    Connect();
    // A single 10 is queued each time. If the routine repeated its line, the next answer would be
    // 0 and the returned 10 would be lost.
    Answer({10});
    EXPECT_EQ(layer.WriteParam("maxvel", 1, 0), 10);
    Answer({10});
    EXPECT_EQ(layer.SendCommandLine("wr maxvel 1 0"), 10);
    Answer({10});
    int32_t value = 5;
    EXPECT_EQ(layer.ReadParam("pos", 0, value), 10);
    EXPECT_EQ(library.Calls().size(), 3u);
}

TEST_F(CommandLayerTest, AFailedReadLeavesZeroUnlessTheLibraryWroteTheValue) {
    Connect();
    // Fails without writing through the value pointer, so the 1234 set below can only be cleared
    // by ReadParam.
    library.SetHook([](const LibraryCall &, int32_t *) -> std::optional<int32_t> { return 3; });
    int32_t value = 1234;
    EXPECT_EQ(layer.ReadParam("encp", 0, value), 3);
    EXPECT_EQ(value, 0);

    library.values["rd encp 1"] = -77;
    // With the hook removed, the library answers from its values, which are looked up by the whole
    // line.
    library.SetHook({});
    EXPECT_EQ(layer.ReadParam("encp", 1, value), 0);
    EXPECT_EQ(value, -77);
}

// The layer does not stop the calls itself, so callers get the library's error. RC_DEVICE_ERROR is
// not repeated either: the queued write adds one call, making two in all.
TEST_F(CommandLayerTest, WithoutADeviceTheCallsStillGoToTheLibraryWithANullHandle) {
    EXPECT_FALSE(layer.IsConnected());
    EXPECT_EQ(layer.WriteParam("error", 0, 0), RC_DEVICE_ERROR);
    EXPECT_EQ(layer.QueueWrite("mov", -1, 0), RC_DEVICE_ERROR);
    ASSERT_EQ(library.Calls().size(), 2u);
    EXPECT_EQ(library.Calls()[0].handle, nullptr);
}

TEST_F(CommandLayerTest, DeviceCallsPassTheDriverFlags) {
    library.devices = {"A", "B"};
    uint32_t count = 0;
    EXPECT_EQ(layer.CountDevices(count), 0);
    EXPECT_EQ(count, 2u);
    std::string description;
    EXPECT_EQ(layer.DescribeDevice(1, description), 0);
    EXPECT_EQ(description, "B");
    EXPECT_EQ(layer.OpenDevice("B"), 0);
    EXPECT_TRUE(layer.IsConnected());
    layer.CloseDevice();
    layer.CloseDevice();  // a second close has no device to close
    EXPECT_FALSE(layer.IsConnected());
    std::vector<std::string> calls;
    for (const LibraryCall &call : library.Calls()) calls.push_back(Describe(call));
    // 2147483648 is 0x80000000, the D2XX flag that asks for the number of devices. 1073741826 is
    // 0x40000000 | 2, which lists one device by index and returns its description. The second
    // CloseDevice adds no call.
    EXPECT_THAT(calls, ElementsAre("ListDevices 2147483648", "ListDevices 1073741826", "OpenEx B", "Close"));
    // "B" is at index 1 in the list, and Close must get the handle that its open returned.
    EXPECT_EQ(library.Calls()[3].handle, FakeHandle(1));
}

TEST_F(CommandLayerTest, AFailedOpenLeavesNoDevice) {
    EXPECT_NE(layer.OpenDevice("nothing like it"), 0);
    EXPECT_FALSE(layer.IsConnected());
}

// The lock is released between two attempts: while one thread's queued line
// is refused with 10, another thread's line gets through.
TEST_F(CommandLayerTest, OtherThreadsPassBetweenTwoAttempts) {
    Connect();
    // Atomic because the hook runs on both threads.
    std::atomic<bool> otherPassed = false;
    std::atomic<int> attempts = 0;
    std::thread other;
    library.SetHook([&](const LibraryCall &call, int32_t *) -> std::optional<int32_t> {
        // The other thread's line reaches this branch only if the layer lets go of its lock
        // between two attempts.
        if (call.line == "wr jog 0 1") {
            otherPassed = true;
            return 0;
        }
        // The thread starts inside the first attempt, while the lock is held, so it has to wait
        // for a release. The write is then refused with 10 until the other line has passed. After
        // ten million attempts the answer becomes 7, so a lock that is never released fails the
        // test instead of hanging it.
        if (attempts++ == 0) other = std::thread([&] { layer.WriteParam("jog", 0, 1); });
        return otherPassed ? 0 : (attempts < 10'000'000 ? 10 : 7);
    });
    EXPECT_EQ(layer.QueueWrite("mov", -1, 0), 0);
    // Must come before the locals captured by reference go out of scope.
    other.join();
    EXPECT_TRUE(otherPassed);
}

// run gets the layer as an argument, so a row needs no access to the fixture.
struct SequenceCase {
    const char *name;
    std::function<int32_t(CommandLayer &)> run;
    std::vector<std::string> lines;
};

class MotionSequenceTest : public CommandLayerTest {};

TEST_F(MotionSequenceTest, SequencesSendTheirLinesInOrder) {
    // The last argument is the channel that ends each line. In GearFollow(0, 2^30, 1) the first
    // argument goes into the follow line and the second, unchanged, into the ratio line.
    const SequenceCase cases[] = {
        {"MoveAxisTo(12000, 0)",
         [](CommandLayer &l) { return MoveAxisTo(l, 12000, 0); },
         {"WR1 wr tgpos 12000 0", "WR1 wr mov -1 0"}},
        {"WaitAxisDone(2)",
         [](CommandLayer &l) { return WaitAxisDone(l, 2); },
         {"WR1 wr waitfilt -1 2", "WR1 wr waitequ -1 2", "WT wt proffin 2"}},
        {"GearFollow(0, 2^30, 1)",
         [](CommandLayer &l) { return GearFollow(l, 0, 1073741824, 1); },
         {"WR1 wr profile 3 1", "WR1 wr follow 0 1", "WR1 wr gear &pos 1", "WR1 wr ratio 1073741824 1"}},
    };
    Connect();
    for (const SequenceCase &c : cases) {
        library.Clear();
        EXPECT_EQ(c.run(layer), 0) << c.name;
        EXPECT_THAT(library.Lines(), ElementsAreArray(c.lines)) << c.name;
    }
}

// A failing line is itself sent and recorded, but nothing after it is: GearFollow fails at gear
// and never sends its ratio line.
TEST_F(MotionSequenceTest, ASequenceStopsAtItsFirstFailingLine) {
    struct Case {
        const char *name;
        std::function<int32_t(CommandLayer &)> run;
        const char *failing;
        std::vector<std::string> lines;
    };
    const Case cases[] = {
        {"tgpos fails", [](CommandLayer &l) { return MoveAxisTo(l, 5, 0); }, "wr tgpos 5 0", {"WR1 wr tgpos 5 0"}},
        {"waitequ fails",
         [](CommandLayer &l) { return WaitAxisDone(l, 1); },
         "wr waitequ -1 1",
         {"WR1 wr waitfilt -1 1", "WR1 wr waitequ -1 1"}},
        {"gear fails",
         [](CommandLayer &l) { return GearFollow(l, 2, 0, 0); },
         "wr gear &pos 0",
         {"WR1 wr profile 3 0", "WR1 wr follow 2 0", "WR1 wr gear &pos 0"}},
    };
    Connect();
    for (const Case &c : cases) {
        library.Clear();
        // Only the chosen line gets 4, and the others are left to the library. As 4 is not 10, the
        // line is not repeated and its result comes back from the sequence unchanged.
        library.SetHook([&c](const LibraryCall &call, int32_t *) -> std::optional<int32_t> {
            if (call.line == c.failing) return 4;
            return std::nullopt;
        });
        EXPECT_EQ(c.run(layer), 4) << c.name;
        EXPECT_THAT(library.Lines(), ElementsAreArray(c.lines)) << c.name;
    }
}

}  // namespace

}  // namespace dlgdemo
