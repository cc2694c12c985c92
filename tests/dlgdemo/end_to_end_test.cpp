// The program's dialogs over the real library and a virtual controller on
// its manual clock: search, connect, limits, origin, teach, export, run,
// stop and disconnect, checked against the controller's own memory.
#include "default_controller.h"
#include "dialog_fixture.h"
#include "library_table.h"
#include "messages.h"
#include "origin_dialog.h"
#include "param_dialog.h"
#include "point_grid.h"
#include "point_run.h"
#include "teach_dialog.h"
#include "velmo_virtual.h"
#include "velmo/protocol/axis_words.h"

#include <QComboBox>
#include <QDeadlineTimer>
#include <QRadioButton>

#include <gmock/gmock.h>

#include <cstdio>
#include <string>
#include <vector>

namespace dlgdemo {

using ::testing::ElementsAre;
using ::testing::IsEmpty;
namespace vc = velmo::vc;

namespace {

constexpr uint64_t kTick = 250;  // µs of device time per servo tick
constexpr uint64_t kMs = 1000;
constexpr int kWaitMs = 20000;  // bound on waiting for the window timer or the worker

// Parameter addresses the test reads back from the controller's memory.
constexpr int kMaxvel = 9, kAccel = 11, kJerk = 13, kHmposp = 72, kStatus = 106, kPos = 112;

// A frame the controller took, as "ch1 W16 a1 @15 0003": its channel, kind,
// axis, parameter address and data words in the order sent. Every frame
// must carry a good checksum.
std::vector<std::string> Frames(vc::DeviceId id) {
    static const char *const kKinds[] = {"W16", "W32", "W64", "BLK", "TRG", "R16", "R32", "R64"};
    std::vector<std::string> frames;
    for (const vc::Frame &f : vc::DecodeFrames(vc::GetLog(id))) {
        std::string text = "ch" + std::to_string(f.channel) + " " + kKinds[static_cast<int>(f.kind)] + " a" +
                           std::to_string(f.axis) + " @" + std::to_string(f.address);
        for (uint16_t word : f.data) {
            char hex[8];
            std::snprintf(hex, sizeof hex, " %04x", word);
            text += hex;
        }
        EXPECT_TRUE(f.checksumGood) << text;
        frames.push_back(text);
    }
    return frames;
}

class EndToEndTest : public ::testing::Test {
protected:
    EndToEndTest() {
        id = velmo::test::FreshDefaultController();
        main = std::make_unique<MainDialog>(layer, prompts);
        main->show();
        main->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(main.get()));
    }
    ~EndToEndTest() override {
        main.reset();
        QApplication::processEvents();
        vc::ResetAll();
    }

    template <class T = QPushButton>
    static T *Control(QWidget *dialog, int id) {
        return dialog->findChild<T *>(QString::number(id));
    }
    static void Click(QWidget *dialog, int id) { Control(dialog, id)->click(); }
    static QString Text(QWidget *dialog, int id) { return Control<QLineEdit>(dialog, id)->text(); }

    void Connect() {
        Click(main.get(), 1044);
        Click(main.get(), 1043);
        ASSERT_TRUE(layer.IsConnected());
    }
    template <class T>
    T *Open(int button) {
        Click(main.get(), button);
        return main->findChildren<T *>().back();
    }
    void Advance(uint64_t micros) {
        vc::AdvanceClock(id, micros);
        QApplication::processEvents();
    }
    int32_t Pos(int axis) { return static_cast<int32_t>(vc::GetParam32(id, axis, kPos)); }
    std::array<int32_t, 3> Positions() { return {Pos(0), Pos(1), Pos(2)}; }
    // Advances tick by tick until X, Y and Z stand at `point` (followers to
    // within a count). The clock moves only while channel 1 holds queued
    // lines: with an empty queue the axes have nothing to do, and the test
    // leaves the worker time to queue the next row. The wall time bounds the
    // wait for the worker.
    bool RunUntilAt(const std::array<int32_t, 3> &point) {
        QDeadlineTimer deadline(kWaitMs);
        while (!deadline.hasExpired()) {
            if (vc::CdFifoWords(id, 1) == 0) {
                QTest::qWait(1);
                continue;
            }
            vc::AdvanceClock(id, kTick);
            const auto p = Positions();
            if (std::abs(p[0] - point[0]) <= 1 && std::abs(p[1] - point[1]) <= 1 && std::abs(p[2] - point[2]) <= 1)
                return true;
        }
        return false;
    }

    // Waits (the clock standing) until the motion display shows `point`.
    bool DisplayShows(const std::array<int32_t, 3> &point) {
        return QTest::qWaitFor(
            [&] {
                for (int axis = 0; axis < 3; ++axis) {
                    if (std::abs(Text(main.get(), 1013 + axis).toInt() - point[static_cast<size_t>(axis)]) > 1 ||
                        Text(main.get(), 1013 + axis).isEmpty())
                        return false;
                }
                return true;
            },
            kWaitMs);
    }
    // Holds a jog button for `micros` of device time, then lets the axis stop.
    void Jog(TeachDialog *teach, int button, uint64_t micros) {
        QTest::mousePress(Control(teach, button), Qt::LeftButton);
        Advance(micros);
        QTest::mouseRelease(Control(teach, button), Qt::LeftButton);
        Advance(500 * kMs);
    }

    vc::DeviceId id = vc::kNoDevice;
    CommandLayer layer{LinkedLibrary()};
    RecordingPrompts prompts;
    std::unique_ptr<MainDialog> main;
};

TEST_F(EndToEndTest, SearchConnectSetLimitsAndDisconnect) {
    Click(main.get(), 1044);
    auto *list = Control<QComboBox>(main.get(), 1042);
    ASSERT_GE(list->count(), 1);
    EXPECT_EQ(list->currentText(), "Velmo Virtual Controller[0]");
    Click(main.get(), 1043);
    EXPECT_EQ(Control(main.get(), 1043)->text(), "断开设备");

    auto *params = Open<ParamDialog>(1008);
    EXPECT_EQ(Text(params, 1032), "20000");  // the controller's defaults
    EXPECT_EQ(Text(params, 1035), "100000");
    EXPECT_EQ(Text(params, 1038), "0");
    const char *values[] = {"40000", "41000", "42000", "200000", "210000", "220000", "5", "6", "7"};
    for (int i = 0; i < 9; ++i) Control<QLineEdit>(params, 1032 + i)->setText(values[i]);
    Click(params, 1008);
    for (int axis = 0; axis < 3; ++axis) {
        EXPECT_EQ(vc::GetParam32(id, axis, kMaxvel), 40000u + 1000u * static_cast<uint32_t>(axis));
        EXPECT_EQ(vc::GetParam32(id, axis, kAccel), 200000u + 10000u * static_cast<uint32_t>(axis));
        EXPECT_EQ(vc::GetParam(id, axis, kJerk), 5 + axis);
    }
    auto *again = Open<ParamDialog>(1008);
    EXPECT_EQ(Text(again, 1034), "42000");

    Click(main.get(), 1043);
    EXPECT_FALSE(layer.IsConnected());
    EXPECT_EQ(Control(main.get(), 1043)->text(), "连接设备");
    Click(params, 1008);
    EXPECT_THAT(prompts.messages, ElementsAre(kNotConnected));
}

TEST_F(EndToEndTest, SearchTheOriginAndReturnToIt) {
    Connect();
    auto *origin = Open<OriginDialog>(1005);
    EXPECT_EQ(Text(origin, 1014), "0");
    Click(origin, 1016);  // X, negative direction: the switch at -5000
    Advance(3000 * kMs);
    EXPECT_NE(vc::GetParam(id, 0, kStatus) & velmo::kStatusOriginKnown, 0);
    EXPECT_EQ(static_cast<int32_t>(vc::GetParam32(id, 0, kHmposp)), -5000);
    EXPECT_NE(Pos(0), -5000);  // at rest beyond the switch

    // The road of one request: the status read, the profile write and the
    // origin read on channel 0, then the move queued on channel 1.
    vc::ClearLog(id);
    Click(main.get(), 1002);
    EXPECT_THAT(Frames(id), ElementsAre("ch0 R16 a0 @106", "ch0 W16 a0 @15 0001", "ch0 R32 a0 @72",
                                        "ch1 W32 a0 @7 ec78 ffff", "ch1 W16 a0 @14 ffff"));
    Advance(2000 * kMs);
    EXPECT_EQ(Pos(0), -5000);

    Control<QRadioButton>(origin, 1012)->click();
    Click(origin, 1015);  // Y, positive direction: runs to the travel end
    Advance(12000 * kMs);
    EXPECT_EQ(Pos(1), 50000);
    Click(main.get(), 1003);
    EXPECT_THAT(prompts.messages, ElementsAre(kSearchOriginFirst));

    Control<QRadioButton>(origin, 1013)->click();
    Click(origin, 1017);  // Z: the current position is the origin
    EXPECT_NE(vc::GetParam(id, 2, kStatus) & velmo::kStatusOriginKnown, 0);
    EXPECT_EQ(static_cast<int32_t>(vc::GetParam32(id, 2, kHmposp)), 0);
}

TEST_F(EndToEndTest, TeachTwoPointsExportRunStopAndDisconnect) {
    Connect();
    auto *teach = Open<TeachDialog>(1007);
    EXPECT_EQ(Text(teach, 1026), "0.50");

    Jog(teach, 1020, 500 * kMs);  // X+
    Click(teach, 1030);
    const std::array<int32_t, 3> p1 = Positions();
    Jog(teach, 1023, 300 * kMs);  // Y-
    Jog(teach, 1024, 200 * kMs);  // Z+
    Click(teach, 1030);
    const std::array<int32_t, 3> p2 = Positions();
    ASSERT_GT(p1[0], 0);
    ASSERT_LT(p2[1], 0);
    ASSERT_GT(p2[2], 0);
    EXPECT_EQ(teach->Table().TextMatrix(1, 1), QString::number(p1[0]));
    EXPECT_EQ(teach->Table().TextMatrix(2, 2), QString::number(p2[1]));

    Click(teach, 1031);
    PointGrid &points = main->Points();
    EXPECT_EQ(points.TextMatrix(2, 3), QString::number(p2[2]));
    EXPECT_EQ(points.TextMatrix(3, 1), "");

    Click(main.get(), 1001);
    EXPECT_EQ(Control(main.get(), 1001)->text(), "停止");
    ASSERT_TRUE(RunUntilAt(p1));
    EXPECT_TRUE(DisplayShows(p1));
    ASSERT_TRUE(RunUntilAt(p2));
    EXPECT_TRUE(DisplayShows(p2));
    ASSERT_TRUE(RunUntilAt(p1));  // the next pass starts over at point1

    Click(main.get(), 1001);
    // The worker finishes its row as the controller takes the queued lines.
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            Advance(10 * kMs);
            return Control(main.get(), 1001)->text() == "自动运行" && !main->RunInProgress();
        },
        kWaitMs));
    EXPECT_THAT(prompts.messages, IsEmpty());
    EXPECT_TRUE(Control(main.get(), 1007)->isEnabled());

    Click(main.get(), 1043);
    EXPECT_FALSE(layer.IsConnected());
    EXPECT_THAT(prompts.messages, IsEmpty());
}

// The worked example of the run: from (0, 0, 0) to row 1 = (1000, 500, -250)
// with X the master, as the frames the controller took. Row 1 is the table's
// only row: the worker looks at it at the start (it holds a point, so it takes
// part), reads it for the first pass, and when the worker comes back to it for
// the second pass the table stops the run and shows an empty row.
TEST_F(EndToEndTest, TheWorkedRowReachesTheControllerAsFourteenFramesOnChannelOne) {
    Connect();
    class OneRow final : public PointSource {
    public:
        explicit OneRow(CommandLayer &layer) : m_layer(layer) {}
        int RowCount() const override { return 2; }
        PointTexts Row(int) const override {
            if (++m_reads <= 2) return {"1000", "500", "-250"};
            m_layer.SetRunActive(false);
            return {};
        }

    private:
        CommandLayer &m_layer;
        mutable int m_reads = 0;
    } table(layer);
    vc::ClearLog(id);
    layer.SetRunActive(true);
    EXPECT_TRUE(RunWorker(layer, table));
    EXPECT_THAT(Frames(id),
                ElementsAre("ch0 W16 a0 @15 0001", "ch0 W16 a1 @15 0001", "ch0 W16 a2 @15 0001",  // profile 1
                            "ch0 R32 a0 @112", "ch0 R32 a1 @112", "ch0 R32 a2 @112",              // pos
                            "ch1 W16 a1 @15 0003", "ch1 W16 a1 @16 0000", "ch1 W16 a1 @17 0070",  // gear &pos
                            "ch1 W32 a1 @18 0000 4000",                                           // ratio 2^30
                            "ch1 W16 a2 @15 0003", "ch1 W16 a2 @16 0000", "ch1 W16 a2 @17 0070",
                            "ch1 W32 a2 @18 0000 e000",  // ratio -2^29
                            "ch1 W16 a0 @15 0001", "ch1 W32 a0 @7 03e8 0000", "ch1 W16 a0 @14 ffff",
                            "ch1 W16 a0 @479 ffff", "ch1 W16 a0 @480 ffff", "ch1 TRG a0 @95"));
}

}  // namespace

}  // namespace dlgdemo
