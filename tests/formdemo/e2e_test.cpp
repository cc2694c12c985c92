// The program over the real library, bound by name from the copy beside
// this test, and the virtual controller: search, connect, home, teach,
// export, run, stop, disconnect. The controller's clock is manual and moves
// a fixed time per USB exchange, so nothing here waits on the wall clock.
#include "default_controller.h"
#include "fake_prompts.h"
#include "flex_grid.h"
#include "library_binding.h"
#include "main_window.h"
#include "qt_printers.h"
#include "teach_window.h"

#include "velmo_virtual.h"
#include "velmo/protocol/axis_words.h"

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QLineEdit>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <memory>

namespace formdemo::test {
namespace {

namespace vc = velmo::vc;

constexpr int kTgpos = 7, kMov = 14, kProfile = 15, kEncp = 100;

// Passes every call on to the library and keeps the text lines, so that a
// test can act at a given line, as a click served in the next yield.
struct Tap {
    VelmoTable wrap(const VelmoTable &real) {
        VelmoTable t = real;
        t.WRParamStr = [this, real](FT_HANDLE h, const char *line, int channel) {
            return seen(line, real.WRParamStr(h, line, channel));
        };
        t.WTParamStr = [this, real](FT_HANDLE h, const char *line) { return seen(line, real.WTParamStr(h, line)); };
        t.RDParamStr = [this, real](FT_HANDLE h, const char *line, void *value, int channel) {
            const int32_t rc = real.RDParamStr(h, line, value, channel);
            reads[line] = *static_cast<int32_t *>(value);
            return seen(line, rc);
        };
        return t;
    }
    int32_t seen(const char *line, int32_t rc) {
        lines << QString::fromLatin1(line);
        if (onLine) onLine(lines.last());
        return rc;
    }
    int count(const QString &line) const { return static_cast<int>(lines.count(line)); }

    QStringList lines;
    std::map<std::string, int32_t> reads;
    std::function<void(const QString &)> onLine;
};

int32_t Encp(vc::DeviceId id, int axis) { return static_cast<int32_t>(vc::GetParam32(id, axis, kEncp)); }

class EndToEnd : public ::testing::Test {
protected:
    EndToEnd() {
        id = velmo::test::FreshDefaultController();
        vc::SetAdvancePerExchange(id, 250);  // one servo tick per exchange
        session = std::make_unique<Session>(tap.wrap(LibraryTable()));
        window = std::make_unique<MainWindow>(*session, prompts);
        window->show();
    }
    ~EndToEnd() override {
        window.reset();
        vc::ResetAll();
    }

    template <typename T = QWidget>
    T *find(const QWidget *root, const char *name) {
        T *found = root->findChild<T *>(QLatin1String(name));
        EXPECT_NE(found, nullptr) << name;
        return found;
    }
    void click(const QWidget *root, const char *name) { find<QAbstractButton>(root, name)->click(); }
    void click(const char *name) { click(window.get(), name); }

    void connectDevice() {
        click("Command4");
        ASSERT_EQ(find<QComboBox>(window.get(), "Combo1")->currentText(), "Velmo Virtual Controller[0]");
        click("Command5");
        ASSERT_TRUE(session->Connected());
        ASSERT_EQ(find<QAbstractButton>(window.get(), "Command5")->text(), "断开设备");
    }
    // The write frames of a channel in the log as "axis:address=value".
    QStringList writes(int channel) {
        QStringList out;
        for (const vc::Frame &f : vc::DecodeFrames(vc::GetLog(id))) {
            if (f.channel != channel || (f.kind != vc::FrameKind::Write16 && f.kind != vc::FrameKind::Write32))
                continue;
            const int32_t value = f.kind == vc::FrameKind::Write16
                                      ? static_cast<int16_t>(f.data.at(0))
                                      : static_cast<int32_t>(f.data.at(0) | static_cast<uint32_t>(f.data.at(1)) << 16);
            out << QStringLiteral("%1:%2=%3").arg(f.axis).arg(f.address).arg(value);
        }
        return out;
    }

    vc::DeviceId id = vc::kNoDevice;
    Tap tap;
    FakePrompts prompts;
    std::unique_ptr<Session> session;
    std::unique_ptr<MainWindow> window;
};

TEST_F(EndToEnd, HomeAnAxisFromTheOriginWindowAndTheMainWindow) {
    connectDevice();
    click("Command9");  // not homed yet
    EXPECT_EQ(prompts.shown, QStringList{"velmo_formdemo|请先搜寻零点"});

    click("Command2");
    QWidget *origin = find(window.get(), "Dialog");
    EXPECT_EQ(find<QLineEdit>(origin, "Text1")->text(), "0");  // homeseq of X
    find<QLineEdit>(origin, "Text1")->setText("0");
    vc::ClearLog(id);
    click(origin, "Command2");  // negative search: the switch lies at -5000
    EXPECT_EQ(writes(0), (QStringList{"0:15=1", "0:64=-32768", "0:82=1"}));
    vc::AdvanceClock(id, 3'000'000);
    EXPECT_NE(vc::GetParam(id, 0, 106) & velmo::kStatusOriginKnown, 0);

    ASSERT_LT(Encp(id, 0), -5000);  // the search came to rest beyond the switch
    vc::ClearLog(id);
    click("Command9");
    vc::AdvanceClock(id, 2'000'000);
    EXPECT_EQ(Encp(id, 0), -5000);
    EXPECT_EQ(writes(1), (QStringList{"0:15=1", "0:7=-5000", "0:14=-1"}));
}

TEST_F(EndToEnd, TeachExportRunStopDisconnect) {
    connectDevice();

    // Teach: jog X+ and Y-, capturing a point after each.
    click("Command6");
    TeachWindow *teach = nullptr;
    for (QWidget *w : QApplication::topLevelWidgets())
        if (w->objectName() == "Dialog1" && w->isVisible()) teach = static_cast<TeachWindow *>(w);
    ASSERT_NE(teach, nullptr);
    EXPECT_EQ(find<QLineEdit>(teach, "Text1")->text(), "0.5");  // the default jogscale
    auto jog = [&](const char *button) {
        QTest::mousePress(find<QWidget>(teach, button), Qt::LeftButton);
        vc::AdvanceClock(id, 300'000);
        QTest::mouseRelease(find<QWidget>(teach, button), Qt::LeftButton);
        vc::AdvanceClock(id, 500'000);
        click(teach, "Command1");
    };
    jog("Command3");  // X+
    const int32_t x1 = Encp(id, 0), y1 = Encp(id, 1);
    jog("Command4");  // Y-
    const int32_t x2 = Encp(id, 0), y2 = Encp(id, 1);
    EXPECT_GT(x1, 1000);
    EXPECT_LT(y2, -1000);
    FlexGrid *taught = teach->teachTable();
    EXPECT_EQ(taught->text(1, 1), QString::number(x1));
    EXPECT_EQ(taught->text(2, 2), QString::number(y2));
    click(teach, "Command9");  // export
    click(teach, "OKButton");
    EXPECT_TRUE(prompts.asked.isEmpty());
    ASSERT_TRUE(window->isVisible());
    FlexGrid *points = window->pointTable();
    EXPECT_EQ(points->text(1, 1), QString::number(x1));
    EXPECT_EQ(points->text(2, 2), QString::number(y2));
    EXPECT_EQ(points->text(3, 1), "");

    // A pause of 2000 us from the parameter window.
    click("Command7");
    QWidget *parameters = find(window.get(), "Dialog2");
    find<QLineEdit>(parameters, "Text10")->setText("2000");
    click(parameters, "Command1");
    EXPECT_EQ(session->PauseMicros, 2000);
    click(parameters, "OKButton");

    // Run: stop after two passes over the two points; the display is
    // refreshed once along the way.
    auto *timer2 = find<QTimer>(window.get(), "Timer2");
    vc::ClearLog(id);
    tap.lines.clear();
    tap.onLine = [&](const QString &line) {
        if (line == "wt delayout" && tap.count(line) == 2)
            QMetaObject::invokeMethod(timer2, "timeout", Qt::QueuedConnection);
        if (line == "wt delayout" && tap.count(line) == 4) QTimer::singleShot(0, [&] { click("Command3"); });
    };
    click("Command1");
    QMetaObject::invokeMethod(find<QTimer>(window.get(), "Timer1"), "timeout");
    tap.onLine = nullptr;
    EXPECT_TRUE(session->RunStopped);
    EXPECT_EQ(tap.count("wt delayout"), 4);
    EXPECT_EQ(tap.count("wr delayus 2000"), 4);
    EXPECT_GE(tap.count("rd encp 2"), 1);
    EXPECT_EQ(find<QLineEdit>(window.get(), "Text8")->text(), QString::number(tap.reads["rd encp 0"]));
    EXPECT_EQ(find<QLineEdit>(window.get(), "Text9")->text(), QString::number(tap.reads["rd encp 1"]));

    // Each point's moves went out axis by axis on channel 1.
    const QStringList expected{
        "0:15=1",  "1:15=1", "2:15=1", "0:7=" + QString::number(x1), "0:14=-1", "1:7=" + QString::number(y1),
        "1:14=-1", "2:7=0",  "2:14=-1"};
    const QStringList queued = writes(1);
    QStringList moves;
    for (const QString &w : queued)
        if (w.contains(QStringLiteral(":%1=").arg(kTgpos)) || w.contains(QStringLiteral(":%1=").arg(kMov)) ||
            w.contains(QStringLiteral(":%1=").arg(kProfile)))
            moves << w;
    EXPECT_EQ(moves.mid(0, expected.size()), expected);
    EXPECT_EQ(moves.size(), 3 + 4 * 6);

    // The controller works off its queue: the axes end on point 2.
    vc::AdvanceClock(id, 20'000'000);
    EXPECT_EQ(Encp(id, 0), x2);
    EXPECT_EQ(Encp(id, 1), y2);
    EXPECT_EQ(vc::CdFifoWords(id, 1), 0);

    // Disconnect.
    click("Command5");
    EXPECT_FALSE(session->Connected());
    EXPECT_EQ(find<QAbstractButton>(window.get(), "Command5")->text(), "连接设备");
    const auto log = vc::GetLog(id);
    ASSERT_FALSE(log.empty());
    EXPECT_EQ(log.back().call, vc::Call::Close);
}

// Latency: the run streams lines with 1 ms of emulated USB latency per
// exchange while a probe timer on the window thread measures how late its
// ticks come. The controller runs in real time here, as on a machine.
//
// The probe ticks more often than the run yields, so there is one sample per
// yield and each shows how long the window was held since the last one. A
// display refresh holds it for its six reads (about 80 ms) once a second;
// at one sample per yield those two holds stay under 1% of the samples
// even when a busy machine halves the line rate, so the 99th percentile
// measures the run's own holds, not where the refreshes happen to fall.
struct Lateness {
    double p50 = 0, p99 = 0, max = 0;
    int samples = 0, lines = 0, refreshes = 0;
};

class Responsiveness : public EndToEnd {
protected:
    Lateness runFor(int millis) {
        vc::SetClockMode(id, vc::ClockMode::RealTime);
        vc::SetAdvancePerExchange(id, 0);
        connectDevice();
        FlexGrid *points = window->pointTable();
        const char *table[][3] = {{"1000", "-1000", "500"}, {"0", "0", "0"}, {"2000", "1000", "-500"}};
        for (int row = 0; row < 3; ++row)
            for (int col = 0; col < 3; ++col) points->setText(row + 1, col + 1, QString::fromLatin1(table[row][col]));
        vc::SetExchangeDelay(id, 1000);
        tap.lines.clear();

        std::vector<double> late;
        QElapsedTimer clock;
        QTimer probe;
        probe.setTimerType(Qt::PreciseTimer);
        probe.setInterval(kProbeMillis);
        QObject::connect(&probe, &QTimer::timeout, [&] {
            late.push_back(std::max(0.0, static_cast<double>(clock.nsecsElapsed()) / 1e6 - kProbeMillis));
            clock.restart();
        });
        QEventLoop loop;
        QTimer::singleShot(millis, [&] {
            click("Command3");
            loop.quit();  // once the run has returned
        });
        click("Command1");
        clock.start();
        probe.start();
        loop.exec();
        probe.stop();
        vc::SetExchangeDelay(id, 0);

        Lateness result;
        result.samples = static_cast<int>(late.size());
        result.lines = static_cast<int>(tap.lines.size());
        result.refreshes = tap.count("rd encp 2");
        std::sort(late.begin(), late.end());
        if (!late.empty()) {
            result.p50 = late[late.size() / 2];
            result.p99 = late[std::min(late.size() - 1, late.size() * 99 / 100)];
            result.max = late.back();
        }
        std::printf(
            "probe every %d ms: %d samples, lateness p50 %.1f ms, p99 %.1f ms, max %.1f ms; "
            "%d lines, %d display refreshes\n",
            kProbeMillis, result.samples, result.p50, result.p99, result.max, result.lines, result.refreshes);
        RecordProperty("p99_ms", QString::number(result.p99, 'f', 1).toStdString());
        return result;
    }

    static constexpr int kProbeMillis = 2;
};

TEST_F(Responsiveness, StreamingRunKeepsTimerLatenessLow) {
    for (int axis = 0; axis < 3; ++axis) {       // quick axes: the queue keeps flowing
        vc::SetParam32(id, axis, 9, 400000);     // maxvel
        vc::SetParam32(id, axis, 11, 40000000);  // accel
    }
    const Lateness l = runFor(3000);
    EXPECT_GT(l.lines, 150);
    EXPECT_GE(l.refreshes, 2);  // Timer2 kept refreshing the display
    EXPECT_LE(l.p99, 50.0);
    EXPECT_LT(l.max, 500.0);  // and never held for long
}

TEST_F(Responsiveness, FullQueueBlocksForOneLibraryCallAtATime) {
    // Default axes are slow for this table: the queue fills and the run
    // repeats lines refused with 10, each attempt costing the library's 30
    // status reads.
    const Lateness l = runFor(3000);
    EXPECT_GT(l.lines, 20);
    EXPECT_LE(l.p50, 20.0);   // between attempts the window is served
    EXPECT_LT(l.max, 500.0);  // and never held for long
}

}  // namespace
}  // namespace formdemo::test
