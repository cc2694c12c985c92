// The parameter window: the nine values and the pause.
#include "harness.h"

namespace formdemo::test {
namespace {

// Each helper goes back through the harness on every call, so a test holds no pointer to the
// dialog or its boxes. The boxes are named by number: box(10) finds "Text10".
class ParameterTest : public ::testing::Test {
protected:
    QWidget *open() {
        h.click("Command7");
        return h.find("Dialog2");
    }
    QLineEdit *box(int n) { return Harness::Find<QLineEdit>(h.find("Dialog2"), ("Text" + std::to_string(n)).c_str()); }
    void apply() { Harness::Find<QAbstractButton>(h.find("Dialog2"), "Command1")->click(); }

    Harness h;
};

TEST_F(ParameterTest, LoadReadsNineValuesAxisByAxisAndApplyWritesThemBack) {
    h.connectDevice();
    int32_t value = 1;
    // The counter hands out 100 to 900 in the order the window must read: three names for axis 0,
    // then axis 1, then axis 2. "rd accel 1" therefore gets 500 and must land in Text5.
    for (const char *axis : {"0", "1", "2"})
        for (const char *name : {"maxvel", "accel", "jerk"})
            h.recorder.values[std::string("rd ") + name + " " + axis] = value++ * 100;
    open();
    QStringList reads, writes;
    for (const char *axis : {"0", "1", "2"})
        for (const char *name : {"maxvel", "accel", "jerk"}) reads << QStringLiteral("RD0 L rd %1 %2").arg(name, axis);
    EXPECT_EQ(h.recorder.lines(), reads);
    for (int n = 1; n <= 9; ++n) EXPECT_EQ(box(n)->text(), QString::number(n * 100)) << n;
    EXPECT_EQ(box(10)->text(), "0");

    h.recorder.clear();
    // Refusing the first of the nine writes shows that the other eight still go out and that no
    // message appears.
    h.recorder.results["wr maxvel 100 0"] = {RC_NOT_ACKNOWLEDGED};  // results are ignored
    apply();
    value = 1;
    for (const char *axis : {"0", "1", "2"})
        for (const char *name : {"maxvel", "accel", "jerk"})
            writes << QStringLiteral("WR0 - wr %1 %2 %3").arg(name).arg(value++ * 100).arg(axis);
    EXPECT_EQ(h.recorder.lines(), writes);
    // Text10 still shows "0" from the load, so an apply that never touched it sets the pause to 0.
    EXPECT_EQ(h.session.PauseMicros, 0);
    EXPECT_TRUE(h.prompts.shown.isEmpty());
}

TEST_F(ParameterTest, PauseFromText10) {
    h.connectDevice();
    open();
    const struct {
        const char *text;
        int32_t pause;
    } cases[] = {{"2500", 2500}, {"2.5", 2}, {"3.5", 4}, {"1e3", 1000}, {"", 0}, {"-7us", -7}};
    // Halves go to the even neighbour: 2.5 gives 2 while 3.5 gives 4. Exponents count, an empty
    // box means 0, and reading stops at the first character that cannot belong to a number, so
    // "-7us" gives -7.
    for (const auto &c : cases) {
        box(10)->setText(QString::fromLatin1(c.text));
        apply();
        EXPECT_EQ(h.session.PauseMicros, c.pause) << c.text;
    }
}

TEST_F(ParameterTest, PauseOutsideInt32IsRefusedAndNothingSent) {
    h.connectDevice();
    open();
    h.recorder.clear();
    // A value no other step sets, so the last check proves that the refused apply left the pause
    // alone.
    h.session.PauseMicros = 1234;
    // Above 2147483647, the largest int32_t. The range check has to come before the nine writes,
    // since none of them may go out.
    box(10)->setText("3000000000");
    apply();
    EXPECT_EQ(h.prompts.shown, QStringList{Box(NumberOutOfRange("停顿时间"))});
    EXPECT_TRUE(h.recorder.calls.empty());
    EXPECT_EQ(h.session.PauseMicros, 1234);
}

TEST_F(ParameterTest, WithoutDeviceBoxesKeepTheirTextsAndApplyAsks) {
    open();
    EXPECT_EQ(box(1)->text(), "Text1");
    EXPECT_EQ(box(9)->text(), "Text9");
    box(10)->setText("5");
    apply();
    EXPECT_EQ(h.prompts.shown, QStringList{Box("请先打开设备")});
    // 1000 is the session's pause before any apply gets through. The typed 5 is stored only by the
    // second apply, once a device is there.
    EXPECT_EQ(h.session.PauseMicros, 1000);
    EXPECT_TRUE(h.recorder.calls.empty());

    h.connectDevice();  // connected later: the initial texts go out unchanged
    apply();
    // The boxes are sent as text without a number check, so even the placeholder "Text1" ends up
    // in the command line.
    EXPECT_EQ(h.recorder.lines().first(), "WR0 - wr maxvel Text1 0");
    EXPECT_EQ(h.session.PauseMicros, 5);
}

TEST_F(ParameterTest, PauseReachesTheRun) {
    h.connectDevice();
    open();
    box(10)->setText("0");
    apply();
    EXPECT_EQ(h.session.PauseMicros, 0);
    h.recorder.clear();
    h.session.PauseAfterPoint();
    EXPECT_EQ(h.recorder.lines().first(), "WR-1 L wr delayus 0");
}

}  // namespace
}  // namespace formdemo::test
