// The automatic run over the point table, on the test's own thread: the
// lines each row queues, the master choice, empty cells, passes and stops.
#include "point_run.h"
#include "recording_library.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>

namespace dlgdemo {

using ::testing::ElementsAre;
using ::testing::ElementsAreArray;

namespace {

// A point table given as rows of texts (row 0 is the header).
std::unique_ptr<PointSnapshot> Table(const std::vector<PointTexts> &rows) {
    auto table = std::make_unique<PointSnapshot>();
    // One row more than the points, for the header. rows[0] lands in table row 1, and its three
    // texts in columns 1 to 3.
    table->SetRowCount(static_cast<int>(rows.size()) + 1);
    for (size_t r = 0; r < rows.size(); ++r) {
        for (int c = 1; c <= 3; ++c) table->SetText(static_cast<int>(r) + 1, c, rows[r][static_cast<size_t>(c - 1)]);
    }
    return table;
}

// Runs the worker against a recording library with an open device and the run flag already set.
// The run repeats its table until that flag is cleared or a line fails, so a test must arrange one
// of the two before it calls RunPoints or RunWorker, or the call does not return.
class PointRunTest : public ::testing::Test {
protected:
    PointRunTest() {
        library.Watch(layer);
        layer.OpenDevice("Velmo Virtual Controller");
        // Drops what opening the device sent, so that the lists in the tests begin with the run's
        // own lines.
        library.Clear();
        layer.SetRunActive(true);
    }

    // Clears RunActive (the operator's stop) when the n-th line `line` is sent.
    void StopAt(std::string line, int n = 1) {
        // The counter lives in the mutable lambda and goes up only on a matching line. call.line
        // has no channel prefix: "wt proffin 0" here is "WT wt proffin 0" in Lines(). Returning
        // nullopt lets the call succeed as usual, so clearing the flag is the only effect.
        library.SetHook(
            [this, line, n, seen = 0](const LibraryCall &call, int32_t *) mutable -> std::optional<int32_t> {
                if (call.line == line && ++seen == n) layer.SetRunActive(false);
                return std::nullopt;
            });
    }

    void StartAt(int32_t x, int32_t y, int32_t z) {
        library.values["rd pos 0"] = x;
        library.values["rd pos 1"] = y;
        library.values["rd pos 2"] = z;
    }

    // The lines after the three reads of pos.
    std::vector<std::string> Queued() const {
        auto lines = library.Lines();
        const auto first = std::find(lines.begin(), lines.end(), "RD0 rd pos 2");
        // If the read of axis 2 was never sent, the whole list is returned instead of an empty
        // one.
        return {first == lines.end() ? lines.begin() : first + 1, lines.end()};
    }

    std::vector<std::string> Targets() const {
        std::vector<std::string> targets;
        for (const std::string &line : library.Lines()) {
            // The prefix is 13 characters long, so what stays is the target and its axis: "WR1 wr
            // tgpos 1000 0" gives "1000 0".
            if (line.rfind("WR1 wr tgpos ", 0) == 0) targets.push_back(line.substr(13));
        }
        return targets;
    }

    // The library must be declared before the layer: members are built in this order, and the
    // layer takes its function table from the library.
    RecordingLibrary library;
    CommandLayer layer{library.Table()};
};

// From 0, 0, 0 the displacements are 1000, 500 and -250, so X leads and the others follow it. A
// ratio is the follower's displacement over the leader's, times 2^31: 0.5 gives 1073741824 and
// -0.25 gives -536870912. The first three profile lines come from RunWorker; RunPoints begins with
// the reads.
TEST_F(PointRunTest, WorkedExample) {
    const auto table = Table({{"1000", "500", "-250"}});
    StopAt("wt proffin 0");
    EXPECT_TRUE(RunWorker(layer, *table));
    EXPECT_FALSE(layer.RunActive());
    EXPECT_THAT(
        library.Lines(),
        ElementsAre("WR0 wr profile 1 0", "WR0 wr profile 1 1", "WR0 wr profile 1 2", "RD0 rd pos 0", "RD0 rd pos 1",
                    "RD0 rd pos 2", "WR1 wr profile 3 1", "WR1 wr follow 0 1", "WR1 wr gear &pos 1",
                    "WR1 wr ratio 1073741824 1", "WR1 wr profile 3 2", "WR1 wr follow 0 2", "WR1 wr gear &pos 2",
                    "WR1 wr ratio -536870912 2", "WR1 wr profile 1 0", "WR1 wr tgpos 1000 0", "WR1 wr mov -1 0",
                    "WR1 wr waitfilt -1 0", "WR1 wr waitequ -1 0", "WT wt proffin 0"));
    for (const LibraryCall &call : library.Calls()) EXPECT_TRUE(call.lockHeld) << Describe(call);
}

TEST_F(PointRunTest, EveryQueuedLineIsRepeatedWhileTheFifoIsHalfFull) {
    const auto table = Table({{"1000", "500", "-250"}});
    library.SetHook([this, attempts = std::map<std::string, int>()](const LibraryCall &call,
                                                                    int32_t *) mutable -> std::optional<int32_t> {
        if (call.line == "wt proffin 0") layer.SetRunActive(false);
        // Refuses each line with 10 the first time it is seen and accepts the second try. The row
        // queues 14 different lines, which makes the 28 below. The run flag is cleared at the
        // first try of the wait, yet the wait is still repeated.
        if (call.channel != 0 && attempts[call.line]++ == 0) return 10;
        return std::nullopt;
    });
    EXPECT_TRUE(RunPoints(layer, *table));
    const auto queued = Queued();
    ASSERT_EQ(queued.size(), 28u);
    for (size_t i = 0; i < queued.size(); i += 2) EXPECT_EQ(queued[i], queued[i + 1]);
}

// The displacement is the target minus the current position, compared by size without its sign. In
// the third case it is -100, -100 and -1000, so Z leads and both ratios are 0.1 * 2^31, cut to
// 214748364. A ratio of exactly one would be 2^31, which does not fit in 32 bits, so it is sent as
// 2147483647; minus one fits as -2147483648.
TEST_F(PointRunTest, TheMasterIsTheLargestDisplacementWithTiesToXThenY) {
    struct Case {
        const char *name;
        int32_t from[3];
        PointTexts row;
        std::vector<std::string> lines;
    };
    const Case cases[] = {
        {"tie X and Y",
         {0, 0, 0},
         {"100", "100", "0"},
         {"WR1 wr profile 3 1", "WR1 wr follow 0 1", "WR1 wr gear &pos 1", "WR1 wr ratio 2147483647 1",
          "WR1 wr profile 3 2", "WR1 wr follow 0 2", "WR1 wr gear &pos 2", "WR1 wr ratio 0 2", "WR1 wr profile 1 0",
          "WR1 wr tgpos 100 0", "WR1 wr mov -1 0", "WR1 wr waitfilt -1 0", "WR1 wr waitequ -1 0", "WT wt proffin 0"}},
        {"tie Y and Z",
         {0, 0, 0},
         {"0", "-300", "300"},
         {"WR1 wr profile 3 0", "WR1 wr follow 1 0", "WR1 wr gear &pos 0", "WR1 wr ratio 0 0", "WR1 wr profile 3 2",
          "WR1 wr follow 1 2", "WR1 wr gear &pos 2", "WR1 wr ratio -2147483648 2", "WR1 wr profile 1 1",
          "WR1 wr tgpos -300 1", "WR1 wr mov -1 1", "WR1 wr waitfilt -1 1", "WR1 wr waitequ -1 1", "WT wt proffin 1"}},
        {"Z largest: Y then X follow",
         {100, 200, 300},
         {"0", "100", "-700"},
         {"WR1 wr profile 3 1", "WR1 wr follow 2 1", "WR1 wr gear &pos 1", "WR1 wr ratio 214748364 1",
          "WR1 wr profile 3 0", "WR1 wr follow 2 0", "WR1 wr gear &pos 0", "WR1 wr ratio 214748364 0",
          "WR1 wr profile 1 2", "WR1 wr tgpos -700 2", "WR1 wr mov -1 2", "WR1 wr waitfilt -1 2", "WR1 wr waitequ -1 2",
          "WT wt proffin 2"}},
        {"no displacement: X with both ratios one",
         {5, 6, 7},
         {"5", "6", "7"},
         {"WR1 wr profile 3 1", "WR1 wr follow 0 1", "WR1 wr gear &pos 1", "WR1 wr ratio 2147483647 1",
          "WR1 wr profile 3 2", "WR1 wr follow 0 2", "WR1 wr gear &pos 2", "WR1 wr ratio 2147483647 2",
          "WR1 wr profile 1 0", "WR1 wr tgpos 5 0", "WR1 wr mov -1 0", "WR1 wr waitfilt -1 0", "WR1 wr waitequ -1 0",
          "WT wt proffin 0"}},
    };
    for (const Case &c : cases) {
        library.Clear();
        // The stop in the previous case cleared the flag; without this the next run would send
        // only its reads.
        layer.SetRunActive(true);
        StartAt(c.from[0], c.from[1], c.from[2]);
        // The wait names the leading axis, so the line to stop at is built from the last expected
        // line. A fixed axis 0 would never match when Y or Z leads.
        StopAt("wt proffin " + c.lines.back().substr(std::string("WT wt proffin ").size()));
        const auto table = Table({c.row});
        EXPECT_TRUE(RunPoints(layer, *table)) << c.name;
        EXPECT_THAT(Queued(), ElementsAreArray(c.lines)) << c.name;
    }
}

TEST_F(PointRunTest, CellsAreReadAsLeadingDecimals) {
    // Leading blanks are skipped and reading ends at the first character that is not a digit,
    // which gives 12, 0 and -3. Text without a number is 0, not an empty cell, so the row is still
    // sent.
    const auto table = Table({{" 12abc", "abc", "\t-3x"}});
    StopAt("wt proffin 0");
    RunPoints(layer, *table);
    EXPECT_THAT(Targets(), ElementsAre("12 0"));
    EXPECT_EQ(Queued()[3], "WR1 wr ratio 0 1");
    EXPECT_EQ(Queued()[7], "WR1 wr ratio -536870912 2");  // 3 / -12
}

TEST_F(PointRunTest, AnEmptyRowEndsThePassAndThePreviousPositionsStay) {
    // point1 = (1000, 0, 0), point2 empty: every later visit of point1 has
    // zero displacements and queues the move to 1000 again.
    const auto table = Table({{"1000", "0", "0"}, {"", "", ""}, {"7", "7", "7"}});
    StopAt("wt proffin 0", 3);
    EXPECT_TRUE(RunPoints(layer, *table));
    EXPECT_THAT(Targets(), ElementsAre("1000 0", "1000 0", "1000 0"));
    const auto lines = library.Lines();
    // The first visit moves from 0 to 1000 and has ratios of 0. The next two start from the
    // remembered 1000, so nothing moves and both ratios become one; hence two of each and not
    // three.
    EXPECT_EQ(std::count(lines.begin(), lines.end(), "WR1 wr ratio 2147483647 1"), 2);
    EXPECT_EQ(std::count(lines.begin(), lines.end(), "WR1 wr ratio 2147483647 2"), 2);
}

TEST_F(PointRunTest, ARowWithOneEmptyCellSendsNothing) {
    // Row 1 has an empty Y cell: the worker reads row 1 again and again
    // without sending, until it is stopped.
    class Counting final : public PointSource {
    public:
        explicit Counting(CommandLayer &layer) : m_layer(layer) {}
        int RowCount() const override { return 4; }
        PointTexts Row(int row) const override {
            // No line is sent here that a hook could see, so the stop comes from the read itself.
            // The flag is looked at before every new read, which makes the count exactly 50.
            if (++m_reads == 50) m_layer.SetRunActive(false);
            // The other rows are complete, so if the worker went past row 1 their lines would show
            // up in Queued().
            return row == 1 ? PointTexts{"1", "", "3"} : PointTexts{"9", "9", "9"};
        }
        mutable int m_reads = 0;

    private:
        CommandLayer &m_layer;
    } table(layer);
    EXPECT_TRUE(RunPoints(layer, table));
    EXPECT_EQ(table.m_reads, 50);
    EXPECT_TRUE(Queued().empty());
}

TEST_F(PointRunTest, APassCoversEveryPointRowThenStartsAgain) {
    const auto table = Table({{"1", "0", "0"}, {"2", "0", "0"}, {"3", "0", "0"}});
    // Four waits with three rows: the fourth belongs to row 1 of the second pass.
    StopAt("wt proffin 0", 4);
    EXPECT_TRUE(RunPoints(layer, *table));
    EXPECT_THAT(Targets(), ElementsAre("1 0", "2 0", "3 0", "1 0"));
}

TEST_F(PointRunTest, StoppingDuringARowFinishesThatRowOnly) {
    const auto table = Table({{"10", "0", "0"}, {"20", "0", "0"}});
    // Clears the flag in the middle of row 1. The move and the waits that follow are still sent,
    // so the row ends with its wt line, and row 2 is not begun.
    StopAt("wr tgpos 10 0");
    EXPECT_TRUE(RunPoints(layer, *table));
    EXPECT_THAT(Targets(), ElementsAre("10 0"));
    EXPECT_EQ(library.Lines().back(), "WT wt proffin 0");
}

TEST_F(PointRunTest, NotActiveAtTheStartSendsOnlyTheReads) {
    layer.SetRunActive(false);
    const auto table = Table({{"10", "0", "0"}});
    // The positions are read before the flag is looked at for the first time, and a run stopped
    // this way still counts as a success.
    EXPECT_TRUE(RunPoints(layer, *table));
    EXPECT_THAT(library.Lines(), ElementsAre("RD0 rd pos 0", "RD0 rd pos 1", "RD0 rd pos 2"));
}

// A result of 12 is final, unlike 10, which makes the worker send the line again. The failing line
// is the last one sent: the rest of its row and the second row are dropped, and the flag plays no
// part in the end.
TEST_F(PointRunTest, AFailingLineEndsTheRunWithFailure) {
    struct Case {
        const char *failing;
        const char *last;
    };
    const Case cases[] = {
        {"wr follow 0 2", "WR1 wr follow 0 2"},
        {"wr profile 1 0", "WR1 wr profile 1 0"},
        {"wr mov -1 0", "WR1 wr mov -1 0"},
        {"wt proffin 0", "WT wt proffin 0"},
    };
    const auto table = Table({{"1000", "500", "-250"}, {"1", "1", "1"}});
    for (const Case &c : cases) {
        library.Clear();
        layer.SetRunActive(true);
        library.SetHook([&c](const LibraryCall &call, int32_t *) -> std::optional<int32_t> {
            return call.line == c.failing ? std::optional<int32_t>(12) : std::nullopt;
        });
        EXPECT_FALSE(RunPoints(layer, *table)) << c.failing;
        EXPECT_EQ(library.Lines().back(), c.last) << c.failing;
    }
}

TEST_F(PointRunTest, FailedReadsAndProfileWritesDoNotEndTheRun) {
    library.SetHook([this](const LibraryCall &call, int32_t *) -> std::optional<int32_t> {
        if (call.line == "wt proffin 0") layer.SetRunActive(false);
        if (call.channel == 0) return 4;  // every rd pos and wr profile 1 fails
        return std::nullopt;
    });
    // If these values were used, the displacements would be 445, -55 and -805 and Z would lead. A
    // target on axis 0 and a ratio of 500 / 1000 show that the run started from 0.
    StartAt(555, 555, 555);  // not stored: the reads fail and leave 0
    const auto table = Table({{"1000", "500", "-250"}});
    EXPECT_TRUE(RunWorker(layer, *table));
    EXPECT_THAT(Targets(), ElementsAre("1000 0"));
    EXPECT_EQ(Queued()[3], "WR1 wr ratio 1073741824 1");
}

TEST_F(PointRunTest, AnEditIsSeenAtTheNextVisitOfItsRow) {
    auto table = Table({{"10", "0", "0"}, {"20", "0", "0"}});
    library.SetHook([&, seen = 0](const LibraryCall &call, int32_t *) mutable -> std::optional<int32_t> {
        // Row 1 has been read by now, so this visit still sends 10. Column 1 is X, and the new
        // text is picked up when the second pass reads the row again.
        if (call.line == "wr tgpos 10 0") table->SetText(1, 1, "11");  // while row 1 is being sent
        if (call.line.rfind("wt proffin", 0) == 0 && ++seen == 3) layer.SetRunActive(false);
        return std::nullopt;
    });
    EXPECT_TRUE(RunPoints(layer, *table));
    EXPECT_THAT(Targets(), ElementsAre("10 0", "20 0", "11 0"));
}

TEST_F(PointRunTest, RowsAddedDuringTheRunAreNotVisitedInIt) {
    auto table = Table({{"10", "0", "0"}});
    library.SetHook([&, seen = 0](const LibraryCall &call, int32_t *) mutable -> std::optional<int32_t> {
        // The same line is sent again in the second pass; the check on seen makes the table grow
        // only once.
        if (call.line == "wr tgpos 10 0" && seen == 0) {
            table->SetRowCount(3);
            // All three cells are filled, so an empty row cannot be what keeps row 2 out. The run
            // keeps the row count it took at its start, and the second target is row 1 again, not
            // 99.
            for (int c = 1; c <= 3; ++c) table->SetText(2, c, "99");
        }
        if (call.line.rfind("wt proffin", 0) == 0 && ++seen == 2) layer.SetRunActive(false);
        return std::nullopt;
    });
    EXPECT_TRUE(RunPoints(layer, *table));
    EXPECT_THAT(Targets(), ElementsAre("10 0", "10 0"));
}

}  // namespace

}  // namespace dlgdemo
