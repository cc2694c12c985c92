// The origin dialog's homeseq values and the parameter dialog's order.
#include "dialog_fixture.h"
#include "messages.h"
#include "origin_dialog.h"
#include "param_dialog.h"

#include <QRadioButton>

#include <gmock/gmock.h>

namespace dlgdemo {

using ::testing::ElementsAre;
using ::testing::ElementsAreArray;
using ::testing::IsEmpty;

namespace {

// Drives the origin and parameter dialogs through their numbered controls and checks the command
// lines that reach a recording library. A test opens a dialog, with or without Connect first, then
// fills boxes and clicks buttons by id. library.Lines() gives the lines sent, in order, and
// prompts.messages gives the warnings shown. Lines build up over a test, so library.Clear()
// separates the steps that prepare from the step being checked. Replies to reads come from
// library.values, keyed by the text of the line.
class OriginDialogTest : public DialogTest {};

TEST_F(OriginDialogTest, OpeningShowsTheActionCodeOfX) {
    Connect();
    // 32771 is 0x8003. The box shows the value without bit 15, so 3 is expected.
    library.values["rd homeseq 0"] = 32771;
    auto *origin = Open<OriginDialog>(1005);
    EXPECT_THAT(library.Lines(), ElementsAre("RD0 rd homeseq 0"));
    EXPECT_EQ(Text(origin, 1014), "3");
    EXPECT_TRUE(Control<QRadioButton>(origin, 1011)->isChecked());
    EXPECT_EQ(origin->windowTitle(), "设置原点");
}

TEST_F(OriginDialogTest, ChoosingAnAxisReadsItsHomeSeq) {
    Connect();
    auto *origin = Open<OriginDialog>(1005);
    library.Clear();
    library.values["rd homeseq 1"] = 0x8005;
    Control<QRadioButton>(origin, 1012)->click();
    EXPECT_EQ(origin->HomeAxis(), 1);
    EXPECT_EQ(Text(origin, 1014), "5");
    EXPECT_THAT(library.Lines(), ElementsAre("RD0 rd homeseq 1"));
}

// The code is cut to its low 15 bits; button 1015 sends it so, and 1016 sets bit 15 and sends the
// result as a signed 16-bit number. 40000 is 0x9C40: without bit 15 it is 0x1C40, or 7232, and
// with it 0x9C40 again, which reads as -25536. Text that is empty or not a number counts as 0, so
// 1016 then sends -32768.
TEST_F(OriginDialogTest, SearchAndSetHomeWriteTheirValues) {
    struct Case {
        int button;
        const char *code;
        std::vector<std::string> lines;
    };
    const Case cases[] = {
        {1015, "3", {"WR0 wr profile 1 1", "WR0 wr homeseq 3 1", "WR0 wr home 1 1"}},
        {1016, "3", {"WR0 wr profile 1 1", "WR0 wr homeseq -32765 1", "WR0 wr home 1 1"}},
        {1015, "40000", {"WR0 wr profile 1 1", "WR0 wr homeseq 7232 1", "WR0 wr home 1 1"}},
        {1016, "40000", {"WR0 wr profile 1 1", "WR0 wr homeseq -25536 1", "WR0 wr home 1 1"}},
        {1015, "-5", {"WR0 wr profile 1 1", "WR0 wr homeseq 32763 1", "WR0 wr home 1 1"}},
        {1016, "-5", {"WR0 wr profile 1 1", "WR0 wr homeseq -5 1", "WR0 wr home 1 1"}},
        {1015, "", {"WR0 wr profile 1 1", "WR0 wr homeseq 0 1", "WR0 wr home 1 1"}},
        {1016, "abc", {"WR0 wr profile 1 1", "WR0 wr homeseq -32768 1", "WR0 wr home 1 1"}},
        {1017, "3", {"WR0 wr profile 1 1", "WR0 wr sethome -1 1"}},
    };
    Connect();
    auto *origin = Open<OriginDialog>(1005);
    // Leaves the default axis 0, so the trailing 1 in each expected line shows that the chosen
    // axis is used.
    Control<QRadioButton>(origin, 1012)->click();
    for (const Case &c : cases) {
        library.Clear();
        SetText(origin, 1014, c.code);
        Click(origin, c.button);
        EXPECT_THAT(library.Lines(), ElementsAreArray(c.lines)) << c.button << " " << c.code;
    }
    EXPECT_THAT(prompts.messages, IsEmpty());
}

TEST_F(OriginDialogTest, WithoutADeviceEveryButtonSaysSoAndTheMarkStays) {
    auto *origin = Open<OriginDialog>(1005);
    EXPECT_THAT(prompts.messages, IsEmpty());
    EXPECT_TRUE(Control<QRadioButton>(origin, 1011)->isChecked());
    // A click checks a radio button by itself, so after the refusal the dialog has to move the
    // mark back to 1011 to agree with HomeAxis().
    Control<QRadioButton>(origin, 1013)->click();
    EXPECT_THAT(prompts.messages, ElementsAre(kNotConnected));
    EXPECT_EQ(origin->HomeAxis(), 0);
    EXPECT_TRUE(Control<QRadioButton>(origin, 1011)->isChecked());
    EXPECT_FALSE(Control<QRadioButton>(origin, 1013)->isChecked());
    for (int id : {1015, 1016, 1017}) {
        prompts.messages.clear();
        Click(origin, id);
        EXPECT_THAT(prompts.messages, ElementsAre(kNotConnected)) << id;
    }
    EXPECT_TRUE(library.Calls().empty());
}

TEST_F(OriginDialogTest, EnterPressesTheDefaultButton) {
    for (QDialog *dialog :
         {static_cast<QDialog *>(Open<OriginDialog>(1005)), static_cast<QDialog *>(Open<ParamDialog>(1008))}) {
        dialog->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(dialog));
        // The key goes to a text box, not a button, so that the default button answers it. Only
        // the origin dialog has a control named 1014; for the parameter dialog the lookup gives
        // null and 1032 is used.
        QTest::keyClick(dialog->findChild<QWidget *>("1014") ? dialog->findChild<QWidget *>("1014")
                                                             : dialog->findChild<QWidget *>("1032"),
                        Qt::Key_Return);
        EXPECT_FALSE(dialog->isVisible()) << dialog->windowTitle().toStdString();
    }
}

// With the focus on another push button, Enter presses that button, as in
// any dialog of the window system, and the dialog stays open.
TEST_F(OriginDialogTest, EnterPressesTheFocusedPushButton) {
    Connect();
    struct Case {
        QDialog *dialog;
        int button;
        size_t lines;
    };
    const Case cases[] = {
        {Open<OriginDialog>(1005), 1017, 2},  // profile, sethome
        {Open<ParamDialog>(1008), 1008, 9},   // the nine limits
    };
    for (const Case &c : cases) {
        c.dialog->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(c.dialog));
        auto *button = Control(c.dialog, c.button);
        button->setFocus();
        // Opening the dialogs has already sent reads, and the previous case its own lines. The
        // count then tells which button answered: 1017 sends two lines, where 1015 and 1016 would
        // send three.
        library.Clear();
        QTest::keyClick(button, Qt::Key_Return);
        EXPECT_EQ(library.Lines().size(), c.lines) << c.button;
        EXPECT_TRUE(c.dialog->isVisible()) << c.button;
    }
}

class ParamDialogTest : public DialogTest {};

TEST_F(ParamDialogTest, OpeningReadsTheNineLimitsAxisByAxis) {
    Connect();
    const char *names[] = {"maxvel", "accel", "jerk"};
    std::vector<std::string> expected;
    for (int axis = 0; axis < 3; ++axis) {
        for (int p = 0; p < 3; ++p) {
            const std::string line = std::string("rd ") + names[p] + " " + std::to_string(axis);
            // Gives each limit its own value, so a swapped axis or parameter shows up: accel of
            // axis 1 is 1000 * 2 + 1 = 2001.
            library.values[line] = 1000 * (p + 1) + axis;
            expected.push_back("RD0 " + line);
        }
    }
    auto *params = Open<ParamDialog>(1008);
    EXPECT_THAT(library.Lines(), ElementsAreArray(expected));
    EXPECT_EQ(Text(params, 1032), "1000");
    // Box ids run parameter by parameter, 1032 + 3 * p + axis, while the lines run axis by axis.
    // Accel (p = 1) of axis 1 is therefore box 1036, though it is the fifth line in both orders.
    EXPECT_EQ(Text(params, 1036), "2001");
    EXPECT_EQ(Text(params, 1040), "3002");

    // Writing right after opening writes back what was read, in the same order.
    library.Clear();
    Click(params, 1008);
    EXPECT_THAT(library.Lines(), ElementsAre("WR0 wr maxvel 1000 0", "WR0 wr accel 2000 0", "WR0 wr jerk 3000 0",
                                             "WR0 wr maxvel 1001 1", "WR0 wr accel 2001 1", "WR0 wr jerk 3001 1",
                                             "WR0 wr maxvel 1002 2", "WR0 wr accel 2002 2", "WR0 wr jerk 3002 2"));
}

TEST_F(ParamDialogTest, EmptyOrNonNumericBoxesWriteZeroAndFailuresDoNotStop) {
    Connect();
    auto *params = Open<ParamDialog>(1008);
    SetText(params, 1033, "50000");
    SetText(params, 1032, "");
    // A box must be a number as a whole: 12abc is written as 0, not as 12.
    SetText(params, 1035, "12abc");
    library.Clear();
    // Set after the opening, so only the writes fail. All nine are still sent, and no message
    // appears.
    library.SetHook([](const LibraryCall &, int32_t *) -> std::optional<int32_t> { return 4; });
    Click(params, 1008);
    const auto lines = library.Lines();
    ASSERT_EQ(lines.size(), 9u);
    EXPECT_EQ(lines[0], "WR0 wr maxvel 0 0");
    EXPECT_EQ(lines[1], "WR0 wr accel 0 0");
    EXPECT_EQ(lines[3], "WR0 wr maxvel 50000 1");
    EXPECT_THAT(prompts.messages, IsEmpty());
}

TEST_F(ParamDialogTest, TwoDialogsShowTheValuesOfTheirOwnOpening) {
    Connect();
    library.values["rd maxvel 0"] = 1;
    auto *first = Open<ParamDialog>(1008);
    // Changed while the first dialog is open. That dialog keeps the 1 it read, because limits are
    // read at opening and not refreshed later.
    library.values["rd maxvel 0"] = 2;
    auto *second = Open<ParamDialog>(1008);
    EXPECT_EQ(Text(first, 1032), "1");
    EXPECT_EQ(Text(second, 1032), "2");
}

TEST_F(ParamDialogTest, WithoutADeviceTheBoxesStayEmptyAndSetSaysSo) {
    auto *params = Open<ParamDialog>(1008);
    // Without a device the boxes are left empty rather than showing 0, and opening gives no
    // message; only the set button does.
    for (int id = 1032; id <= 1040; ++id) EXPECT_TRUE(Text(params, id).isEmpty()) << id;
    EXPECT_THAT(prompts.messages, IsEmpty());
    Click(params, 1008);
    EXPECT_THAT(prompts.messages, ElementsAre(kNotConnected));
    EXPECT_TRUE(library.Calls().empty());
}

}  // namespace

}  // namespace dlgdemo
