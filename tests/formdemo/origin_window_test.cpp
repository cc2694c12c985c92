// The origin window: homing codes, directions, the axis choice and the
// refusals.
#include "harness.h"

#include <QPointer>
#include <QRadioButton>

namespace formdemo::test {
namespace {

// Tests the homing window opened from the main window, with a fresh Harness for each test. open
// brings the window up, which reads the homing code of axis X when a device is connected; the
// helpers then press its buttons and fill its box, and the recorded lines are compared. Tests
// clear the recorder after opening so that this first read does not mix with the lines they
// expect.
class OriginTest : public ::testing::Test {
protected:
    QWidget *open() {
        h.click("Command2");
        return h.find("Dialog");
    }
    // Searches from the dialog, because the main window has controls of the same names.
    void click(const char *name) { Harness::Find<QAbstractButton>(h.find("Dialog"), name)->click(); }
    QLineEdit *text1() { return Harness::Find<QLineEdit>(h.find("Dialog"), "Text1"); }

    Harness h;
};

TEST_F(OriginTest, LoadShowsHomeSeqOfX) {
    h.connectDevice();
    h.recorder.values["rd homeseq 0"] = 0x8005;  // bit 15 set reads as 32773
    // 0x8005 must show as 32768 + 5, not as the negative 16-bit number; the positive search then
    // sends 32773 & 0x7FFF = 5.
    open();
    EXPECT_EQ(h.recorder.lines(), QStringList{"RD0 L rd homeseq 0"});
    EXPECT_EQ(text1()->text(), "32773");
    h.recorder.clear();
    click("Command1");  // the search uses the low 15 bits
    EXPECT_EQ(h.recorder.lines(), (QStringList{"WR0 - wr profile 1 0", "WR0 - wr homeseq 5 0", "WR0 - wr home 1 0"}));
}

TEST_F(OriginTest, SearchesInBothDirections) {
    // The positive code is the number's low 15 bits; the negative one sets bit 15 as well and is
    // written as a signed 16-bit value. 40000 & 0x7FFF = 7232, and 7232 - 32768 = -25536. Halves
    // round to the even neighbour, 2.5 to 2 and 3.5 to 4, and text that is no number counts as 0.
    const struct {
        const char *text;
        const char *positive;
        const char *negative;
    } cases[] = {{"5", "5", "-32763"},   {"40000", "7232", "-25536"}, {"", "0", "-32768"},
                 {"abc", "0", "-32768"}, {"2.5", "2", "-32766"},      {"3.5", "4", "-32764"}};
    h.connectDevice();
    QWidget *dialog = open();
    Harness::Find<QAbstractButton>(dialog, "Option2")->click();
    for (const auto &c : cases) {
        h.recorder.clear();
        text1()->setText(QString::fromLatin1(c.text));
        click("Command1");
        click("Command2");
        EXPECT_EQ(h.recorder.lines(),
                  (QStringList{"WR0 - wr profile 1 1", "WR0 - wr homeseq " + QString::fromLatin1(c.positive) + " 1",
                               "WR0 - wr home 1 1", "WR0 - wr profile 1 1",
                               "WR0 - wr homeseq " + QString::fromLatin1(c.negative) + " 1", "WR0 - wr home 1 1"}))
            << c.text;
    }
}

TEST_F(OriginTest, AllThreeLinesGoOutWhateverTheirResults) {
    h.connectDevice();
    open();
    h.recorder.clear();
    // The first of the three lines fails, yet the other two must follow and no box may appear.
    h.recorder.results["wr profile 1 0"] = {RC_NOT_ACKNOWLEDGED};
    text1()->setText("1");
    click("Command1");
    EXPECT_EQ(h.recorder.lines().size(), 3);
    EXPECT_TRUE(h.prompts.shown.isEmpty());
}

TEST_F(OriginTest, SetOriginOfTheChosenAxis) {
    h.connectDevice();
    open();
    click("Option3");
    h.recorder.clear();
    click("Command3");
    EXPECT_EQ(h.recorder.lines(), (QStringList{"WR0 - wr profile 1 2", "WR0 - wr sethome ffffh 2"}));
}

TEST_F(OriginTest, OptionWithoutDeviceKeepsTheAxis) {
    QWidget *dialog = open();
    EXPECT_EQ(text1()->text(), "Text1");
    EXPECT_TRUE(h.recorder.calls.empty());
    Harness::Find<QAbstractButton>(dialog, "Option3")->click();
    click("Command1");
    click("Command2");
    click("Command3");
    // One box for each of the four clicks: the axis choice and the three buttons.
    EXPECT_EQ(h.prompts.shown, QStringList(4, Box("请先打开设备")));
    EXPECT_TRUE(h.recorder.calls.empty());
    EXPECT_TRUE(Harness::Find<QRadioButton>(dialog, "Option3")->isChecked());

    // The dialog is still open and has a Command4 too, but findChild prefers the match nearest the
    // main window.
    h.connectDevice();
    text1()->setText("7");
    click("Command1");  // still axis X
    EXPECT_EQ(h.recorder.lines(), (QStringList{"WR0 - wr profile 1 0", "WR0 - wr homeseq 7 0", "WR0 - wr home 1 0"}));
}

TEST_F(OriginTest, NumberOutsideInt32IsRefused) {
    h.connectDevice();
    open();
    h.recorder.clear();
    // The first two lie one step outside the int32 range; the third shows that exponents are read
    // as numbers.
    for (const char *text : {"2147483648", "-2147483649", "1e12"}) {
        h.prompts.shown.clear();
        text1()->setText(QString::fromLatin1(text));
        click("Command2");
        EXPECT_EQ(h.prompts.shown, QStringList{Box(NumberOutOfRange("设置动作(homeseq)"))}) << text;
    }
    EXPECT_TRUE(h.recorder.calls.empty());
}

TEST_F(OriginTest, OneWindowAndCloseSendsNothing) {
    h.connectDevice();
    QWidget *first = open();
    // With the window already open, this must neither build a second one nor read the code again.
    h.click("Command2");
    EXPECT_EQ(h.find("Dialog"), first);
    EXPECT_EQ(h.recorder.lines().size(), 1);  // one load, one read
    QPointer<QWidget> dialog = first;
    click("Command4");
    EXPECT_TRUE(!dialog || !dialog->isVisible());
    EXPECT_EQ(h.recorder.lines().size(), 1);
}

}  // namespace
}  // namespace formdemo::test
