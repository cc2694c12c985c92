// The automatic run on its worker thread, driven through the main dialog:
// start, stop between rows, a second press while stopping, disconnecting
// and closing during a run. These run under ThreadSanitizer as well.
#include "cell_editor.h"
#include "dialog_fixture.h"
#include "messages.h"
#include "point_grid.h"

#include <QTest>
#include <QTimer>

#include <gmock/gmock.h>

#include <algorithm>
#include <atomic>
#include <condition_variable>

namespace dlgdemo {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

namespace {

constexpr int kWaitMs = 20000;  // bound on waiting for the worker thread

// Holds a library call of the worker until the test opens it.
class Gate {
public:
    void Arrive() {
        std::unique_lock lock(m_mutex);
        m_reached = true;
        m_changed.notify_all();
        m_changed.wait(lock, [this] { return m_open; });
    }
    bool WaitReached() {
        std::unique_lock lock(m_mutex);
        return m_changed.wait_for(lock, std::chrono::milliseconds(kWaitMs), [this] { return m_reached; });
    }
    void Open() {
        std::lock_guard lock(m_mutex);
        m_open = true;
        m_changed.notify_all();
    }

private:
    std::mutex m_mutex;
    std::condition_variable m_changed;
    bool m_reached = false;
    bool m_open = false;
};

// The dialog is not shown: painting it would bring in Qt's raster thread
// pool, whose hand-offs ThreadSanitizer cannot see through the uninstrumented
// Qt libraries. Without it every race report would be one of the program's.
class RunThreadTest : public DialogTest {
protected:
    RunThreadTest() : DialogTest(false) {}

    void SetPoints(const std::vector<PointTexts> &rows) {
        for (size_t r = 0; r < rows.size(); ++r) {
            for (int c = 1; c <= 3; ++c)
                main->Points().SetTextMatrix(static_cast<int>(r) + 1, c, rows[r][static_cast<size_t>(c - 1)]);
        }
    }
    QString RunCaption() { return Control(main.get(), 1001)->text(); }
    bool WaitIdle() {
        return QTest::qWaitFor([&] { return RunCaption() == "自动运行" && !main->RunInProgress(); }, kWaitMs);
    }
    // The lines the worker sent.
    std::vector<std::string> WorkerLines() {
        std::vector<std::string> lines;
        for (const LibraryCall &call : library.Calls()) {
            if (call.thread != std::this_thread::get_id() && call.fn != LibraryFn::Close)
                lines.push_back(Describe(call));
        }
        return lines;
    }
    void ExpectSerialised() {
        for (const LibraryCall &call : library.Calls()) {
            EXPECT_TRUE(call.lockHeld) << Describe(call);
            EXPECT_EQ(call.overlapping, 0) << Describe(call);
        }
    }
};

TEST_F(RunThreadTest, StopBetweenRowsAndASecondPressWhileStopping) {
    Connect();
    SetPoints({{"1000", "500", "-250"}, {"0", "0", "0"}});
    Gate gate;
    library.SetHook([&](const LibraryCall &call, int32_t *) -> std::optional<int32_t> {
        if (call.line == "wt proffin 0") gate.Arrive();  // the worker is inside the last line of row 1
        return std::nullopt;
    });
    Click(main.get(), 1001);
    EXPECT_EQ(RunCaption(), "停止");
    EXPECT_TRUE(main->findChild<QTimer *>("statusTimer")->isActive());
    EXPECT_TRUE(Control(main.get(), 1001)->isEnabled());
    EXPECT_FALSE(Control(main.get(), 1007)->isEnabled());
    ASSERT_TRUE(gate.WaitReached());

    Click(main.get(), 1001);  // stop request
    EXPECT_FALSE(layer.RunActive());
    EXPECT_EQ(RunCaption(), "停止");
    Click(main.get(), 1001);  // pressed again while the worker finishes its row
    EXPECT_FALSE(layer.RunActive());
    gate.Open();
    ASSERT_TRUE(WaitIdle());

    const auto lines = WorkerLines();
    ASSERT_GE(lines.size(), 3u);
    EXPECT_EQ(std::count(lines.begin(), lines.end(), "WR0 wr profile 1 0"), 1);  // one worker only
    EXPECT_EQ(lines.back(), "WT wt proffin 0");
    EXPECT_EQ(std::count(lines.begin(), lines.end(), "WR1 wr tgpos 0 0"), 0);  // row 2 never started
    EXPECT_THAT(prompts.messages, IsEmpty());
    EXPECT_TRUE(Control(main.get(), 1007)->isEnabled());
    EXPECT_FALSE(main->findChild<QTimer *>("statusTimer")->isActive());  // the display stops changing
    ExpectSerialised();
}

// The operator edits the point table while the worker goes through it: the
// worker sees each edit at the next visit of the row, never a torn text.
TEST_F(RunThreadTest, EditsDuringARunAreSeenAtTheNextVisitOfTheRow) {
    Connect();
    SetPoints({{"10", "0", "0"}, {"20", "0", "0"}});
    Gate gate;
    library.SetHook([&](const LibraryCall &call, int32_t *) -> std::optional<int32_t> {
        if (call.line == "wr tgpos 10 0") gate.Arrive();  // the worker is inside row 1
        return std::nullopt;
    });
    Click(main.get(), 1001);
    ASSERT_TRUE(gate.WaitReached());
    main->Points().SetTextMatrix(1, 1, "11");
    gate.Open();
    // Keep editing row 2 while the worker runs through the table.
    for (int i = 0; i < 200; ++i) main->Points().SetTextMatrix(2, 1, QString::number(1000 + i));
    main->Points().SetTextMatrix(2, 1, "22");
    const auto sent = [&](const std::string &line) {
        const auto lines = WorkerLines();
        return std::find(lines.begin(), lines.end(), line) != lines.end();
    };
    ASSERT_TRUE(QTest::qWaitFor([&] { return sent("WR1 wr tgpos 22 0"); }, kWaitMs));
    ASSERT_TRUE(QTest::qWaitFor([&] { return sent("WR1 wr tgpos 11 0"); }, kWaitMs));
    Click(main.get(), 1001);
    ASSERT_TRUE(WaitIdle());
    // Every target is a text the cell held at some time.
    for (const std::string &line : WorkerLines()) {
        if (line.rfind("WR1 wr tgpos ", 0) != 0) continue;
        const int target = std::stoi(line.substr(13));
        EXPECT_TRUE(target == 10 || target == 11 || target == 20 || target == 22 || (target >= 1000 && target < 1200))
            << line;
    }
    EXPECT_THAT(prompts.messages, IsEmpty());
    ExpectSerialised();
}

// The operator fills point1 to point10 with (100·i, 0, 0), starts the run,
// and while the worker is held inside row 1 types point11 = (7777, 0, 0),
// going down from point10 with Enter. The first pass still ends at point10.
// Filled with Enter, the table already had the empty point11 at the start
// (leaving point10 appended it); filled cell by cell, Enter on point10
// appends point11 during the run.
TEST_F(RunThreadTest, ARowTypedInDuringTheRunIsNotVisitedInIt) {
    for (const bool filledWithEnter : {true, false}) {
        SCOPED_TRACE(filledWithEnter ? "filled with Enter" : "filled cell by cell");
        main = std::make_unique<MainDialog>(layer, prompts);
        Connect();
        PointGrid &grid = main->Points();
        auto *editor = Control<QLineEdit>(main.get(), 1045);
        for (int col = 1; col <= 3; ++col) {
            grid.setCurrentCell(0, col - 1);
            ShowCellEditor(grid, *editor);
            for (int row = 1; row <= 10; ++row) {
                editor->setText(col == 1 ? QString::number(100 * row) : "0");
                if (filledWithEnter) {
                    EnterInCellEditor(grid, *editor);
                } else {
                    CommitCellEdit(grid, *editor);
                    grid.SetRow(row + 1);
                    ShowCellEditor(grid, *editor);
                }
            }
            CommitCellEdit(grid, *editor);
        }
        ASSERT_EQ(grid.Rows(), filledWithEnter ? 12 : 11);

        Gate gate;
        library.SetHook([&, seen = 0](const LibraryCall &call, int32_t *) mutable -> std::optional<int32_t> {
            if (call.line == "wr tgpos 100 0" && ++seen == 1) gate.Arrive();
            return std::nullopt;
        });
        Click(main.get(), 1001);
        ASSERT_TRUE(gate.WaitReached());
        grid.setCurrentCell(9, 0);  // point10, X
        ShowCellEditor(grid, *editor);
        EnterInCellEditor(grid, *editor);
        for (const char *text : {"7777", "0", "0"}) {
            editor->setText(text);
            CommitCellEdit(grid, *editor);
            grid.setCurrentCell(10, grid.Col());  // point11, the next column
            ShowCellEditor(grid, *editor);
        }
        editor->hide();
        ASSERT_EQ(grid.TextMatrix(11, 1), "7777");
        ASSERT_EQ(grid.TextMatrix(11, 3), "0");
        gate.Open();
        const auto targets = [&] {
            std::vector<std::string> found;
            for (const std::string &line : WorkerLines())
                if (line.rfind("WR1 wr tgpos ", 0) == 0) found.push_back(line.substr(13));
            return found;
        };
        ASSERT_TRUE(QTest::qWaitFor([&] { return targets().size() >= 11; }, kWaitMs));
        Click(main.get(), 1001);
        ASSERT_TRUE(WaitIdle());
        const auto sent = targets();
        EXPECT_THAT(std::vector<std::string>(sent.begin(), sent.begin() + 11),
                    ElementsAre("100 0", "200 0", "300 0", "400 0", "500 0", "600 0", "700 0", "800 0", "900 0",
                                "1000 0", "100 0"));
        EXPECT_EQ(std::count(sent.begin(), sent.end(), "7777 0"), 0);
        EXPECT_THAT(prompts.messages, IsEmpty());
        ExpectSerialised();
        library.SetHook({});
        library.Clear();
    }
}

TEST_F(RunThreadTest, DisplayReadsPassBetweenTheWorkersAttempts) {
    Connect();
    SetPoints({{"1000", "500", "-250"}});
    std::atomic<bool> displayRead = false;
    std::atomic<int> attempts = 0;
    library.SetHook([&](const LibraryCall &call, int32_t *) -> std::optional<int32_t> {
        if (call.line == "rd curvel 0") displayRead = true;
        if (call.line == "wr tgpos 1000 0" && !displayRead) return ++attempts < 10'000'000 ? 10 : 7;
        if (call.line == "wt proffin 0") layer.SetRunActive(false);
        return std::nullopt;
    });
    Click(main.get(), 1001);
    ASSERT_TRUE(QTest::qWaitFor([&] { return attempts > 0; }, kWaitMs));
    main->StatusTick();
    ASSERT_TRUE(WaitIdle());
    EXPECT_TRUE(displayRead);
    EXPECT_THAT(prompts.messages, IsEmpty());
    ExpectSerialised();
}

TEST_F(RunThreadTest, DisconnectOrSearchDuringARunEndsItWithRunFailed) {
    SetPoints({{"1000", "500", "-250"}, {"0", "0", "0"}});
    for (int button : {1043, 1044}) {
        Connect();
        // The worker stays inside row 1, repeating its tgpos line while the
        // FIFO reads half full, until the device is closed under it.
        std::atomic<bool> inRow = false;
        library.SetHook([&](const LibraryCall &call, int32_t *) -> std::optional<int32_t> {
            if (call.line == "wr tgpos 1000 0" && call.handle != nullptr) {
                inRow = true;
                return 10;
            }
            return std::nullopt;
        });
        // The message comes before the return to idle.
        QString captionAtMessage;
        bool teachEnabledAtMessage = true;
        prompts.onMessage = [&] {
            captionAtMessage = RunCaption();
            teachEnabledAtMessage = Control(main.get(), 1007)->isEnabled();
        };
        Click(main.get(), 1001);
        ASSERT_TRUE(QTest::qWaitFor([&] { return inRow.load(); }, kWaitMs));
        Click(main.get(), button);
        EXPECT_FALSE(layer.IsConnected());
        ASSERT_TRUE(WaitIdle());
        EXPECT_THAT(prompts.messages, ElementsAre(kRunFailed)) << button;
        EXPECT_EQ(captionAtMessage, "停止");
        EXPECT_FALSE(teachEnabledAtMessage);
        EXPECT_TRUE(Control(main.get(), 1007)->isEnabled());
        EXPECT_FALSE(main->findChild<QTimer *>("statusTimer")->isActive());
        EXPECT_EQ(Control(main.get(), 1043)->text(), "连接设备");

        const auto calls = library.Calls();
        const auto close =
            std::find_if(calls.begin(), calls.end(), [](const LibraryCall &c) { return c.fn == LibraryFn::Close; });
        ASSERT_NE(close, calls.end());
        // The worker's first call after the close fails and ends the run.
        const auto failed = std::count_if(close, calls.end(), [](const LibraryCall &c) {
            return c.handle == nullptr && c.fn != LibraryFn::ListDevices;
        });
        EXPECT_EQ(failed, 1) << button;
        ExpectSerialised();
        library.SetHook({});
        library.Clear();
        prompts.messages.clear();
        prompts.onMessage = nullptr;
    }
}

// With an empty first row the worker sends nothing, so no failing call can
// end its run: the disconnect itself ends it, without a message.
TEST_F(RunThreadTest, ADisconnectEndsARunThatHasNothingToSend) {
    Connect();
    Click(main.get(), 1001);
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            const auto lines = WorkerLines();
            return std::find(lines.begin(), lines.end(), "RD0 rd pos 2") != lines.end();
        },
        kWaitMs));
    Click(main.get(), 1043);
    ASSERT_TRUE(WaitIdle());
    EXPECT_FALSE(layer.RunActive());
    EXPECT_THAT(prompts.messages, IsEmpty());
    EXPECT_TRUE(Control(main.get(), 1007)->isEnabled());
    EXPECT_THAT(WorkerLines(), ElementsAre("WR0 wr profile 1 0", "WR0 wr profile 1 1", "WR0 wr profile 1 2",
                                           "RD0 rd pos 0", "RD0 rd pos 1", "RD0 rd pos 2"));
}

TEST_F(RunThreadTest, ClosingDuringARunStopsItClosesTheDeviceAndLeavesNoMessage) {
    Connect();
    SetPoints({{"1000", "500", "-250"}, {"0", "0", "0"}});
    Click(main.get(), 1001);
    ASSERT_TRUE(QTest::qWaitFor([&] { return library.Calls().size() > 60; }, kWaitMs));
    bool ended = false;
    QObject::connect(main.get(), &QDialog::finished, [&] { ended = true; });
    Click(main.get(), 1);
    EXPECT_TRUE(ended);
    EXPECT_FALSE(main->RunInProgress());  // joined before the dialog ended
    EXPECT_FALSE(layer.IsConnected());
    QApplication::processEvents();
    EXPECT_THAT(prompts.messages, IsEmpty());
    const auto calls = library.Calls();
    EXPECT_EQ(std::count_if(calls.begin(), calls.end(), [](const LibraryCall &c) { return c.fn == LibraryFn::Close; }),
              1);
    ExpectSerialised();
}

}  // namespace

}  // namespace dlgdemo
