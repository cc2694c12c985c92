// The teach dialog: jog ratios at opening, jogging with the mouse, setting
// the ratios, capturing positions and exporting them to the point table.
#include "dialog_fixture.h"
#include "messages.h"
#include "point_grid.h"
#include "teach_dialog.h"

#include <QTest>

#include <gmock/gmock.h>

namespace dlgdemo {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

namespace {

class TeachDialogTest : public DialogTest {
protected:
    TeachDialog *OpenTeach() {
        // Drops the calls made by Connect, so the recorded lines start with the dialog's own
        // reads.
        library.Clear();
        return Open<TeachDialog>(1007);
    }
};

TEST_F(TeachDialogTest, OpeningConnectedShowsTheJogRatios) {
    Connect();
    // Full scale is 2147483647, shown as 1.00, so 1073741824 is half of it and shows as 0.50.
    library.values["rd jogscale 0"] = 1073741824;
    library.values["rd jogscale 1"] = 2147483647;
    library.SetHook([](const LibraryCall &call, int32_t *) -> std::optional<int32_t> {
        // Only the third axis fails. Its box must read 0.00 while the other two keep their values,
        // and the reads before it are still sent.
        return call.line == "rd jogscale 2" ? std::optional<int32_t>(3) : std::nullopt;
    });
    TeachDialog *teach = OpenTeach();
    EXPECT_THAT(library.Lines(), ElementsAre("RD0 rd jogscale 0", "RD0 rd jogscale 1", "RD0 rd jogscale 2"));
    EXPECT_EQ(Text(teach, 1026), "0.50");
    EXPECT_EQ(Text(teach, 1027), "1.00");
    EXPECT_EQ(Text(teach, 1028), "0.00");
    EXPECT_EQ(teach->windowTitle(), "示教");
    EXPECT_EQ(teach->Table().Rows(), 11);
}

TEST_F(TeachDialogTest, OpeningDisconnectedLeavesTheRatiosEmpty) {
    TeachDialog *teach = OpenTeach();
    // Without a device the boxes stay blank rather than showing 0.00, which is what a failed read
    // gives.
    for (int id : {1026, 1027, 1028}) EXPECT_TRUE(Text(teach, id).isEmpty());
    EXPECT_TRUE(library.Calls().empty());
    EXPECT_THAT(prompts.messages, IsEmpty());
}

TEST_F(TeachDialogTest, AJogLastsWhileItsButtonIsHeld) {
    struct Case {
        int id;
        const char *axis;
        const char *jog;
    };
    // The ids run in pairs per axis: the even one sends 16 and the odd one 32. For 1023 the axis
    // is (1023 - 1020) / 2 = 1, so the press must send "wr jog 32 1".
    const Case cases[] = {{1020, "0", "16"}, {1021, "0", "32"}, {1022, "1", "16"},
                          {1023, "1", "32"}, {1024, "2", "16"}, {1025, "2", "32"}};
    Connect();
    TeachDialog *teach = OpenTeach();
    for (const Case &c : cases) {
        library.Clear();
        auto *button = Control(teach, c.id);
        QTest::mousePress(button, Qt::LeftButton);
        EXPECT_TRUE(button->isChecked()) << c.id;
        EXPECT_TRUE(teach->Jogging());
        QTest::mouseRelease(button, Qt::LeftButton);
        EXPECT_FALSE(button->isChecked()) << c.id;
        EXPECT_FALSE(teach->Jogging());
        const std::string a = c.axis;
        // The press sends the profile line before the jog line, and the release sends a jog of 0
        // on the same axis. The exact list also fails if a button sends anything extra or touches
        // another axis.
        EXPECT_THAT(library.Lines(), ElementsAre("WR0 wr profile 2 " + a, "WR0 wr jog " + std::string(c.jog) + " " + a,
                                                 "WR0 wr jog 0 " + a))
            << c.id;
    }
}

TEST_F(TeachDialogTest, AReleaseAnywhereStopsTheJog) {
    Connect();
    TeachDialog *teach = OpenTeach();
    QTest::mousePress(Control(teach, 1022), Qt::LeftButton);
    // Clearing after the press leaves only what the release sends, here the stop for axis 1.
    library.Clear();
    // The jog button holds the mouse: the release reaches it wherever it is.
    QTest::mouseRelease(Control(teach, 1029), Qt::LeftButton);
    EXPECT_FALSE(teach->Jogging());
    EXPECT_THAT(library.Lines(), ElementsAre("WR0 wr jog 0 1"));
    EXPECT_FALSE(Control(teach, 1022)->isChecked());
    EXPECT_THAT(prompts.messages, IsEmpty());  // 1029 did not see a click

    // Released over another window: the held jog button still gets it.
    QTest::mousePress(Control(teach, 1020), Qt::LeftButton);
    library.Clear();
    QTest::mouseRelease(Control(main.get(), 1044), Qt::LeftButton);
    EXPECT_FALSE(teach->Jogging());
    EXPECT_THAT(library.Lines(), ElementsAre("WR0 wr jog 0 0"));
    // The grab has to end with the jog, or later mouse input would keep going to the jog button.
    EXPECT_EQ(QWidget::mouseGrabber(), nullptr);
}

TEST_F(TeachDialogTest, LosingActivationOrClosingStopsTheJog) {
    Connect();
    for (bool close : {false, true}) {
        TeachDialog *teach = OpenTeach();
        QTest::mousePress(Control(teach, 1025), Qt::LeftButton);
        // The mouse is never released in this test, so the stop line can come only from the
        // deactivation or the close.
        library.Clear();
        if (close) {
            teach->close();
        } else {
            QEvent deactivate(QEvent::WindowDeactivate);
            // sendEvent delivers synchronously, so the jog state can be checked on the next line
            // without running the event loop.
            QApplication::sendEvent(teach, &deactivate);
            EXPECT_FALSE(teach->Jogging());
        }
        EXPECT_THAT(library.Lines(), ElementsAre("WR0 wr jog 0 2")) << close;
    }
}

TEST_F(TeachDialogTest, JogWithoutADeviceSaysSoAndSpringsBack) {
    TeachDialog *teach = OpenTeach();
    auto *button = Control(teach, 1020);
    QTest::mousePress(button, Qt::LeftButton);
    QTest::mouseRelease(button, Qt::LeftButton);
    EXPECT_FALSE(button->isChecked());
    EXPECT_FALSE(teach->Jogging());
    // The press and release together give exactly one message, so the release must not report the
    // missing device again.
    EXPECT_THAT(prompts.messages, ElementsAre(kNotConnected));
    EXPECT_TRUE(library.Calls().empty());
}

TEST_F(TeachDialogTest, SetRatioWritesTheJogScales) {
    Connect();
    TeachDialog *teach = OpenTeach();
    SetText(teach, 1026, "0.5");
    SetText(teach, 1027, "1");
    SetText(teach, 1028, "-0.25");
    library.Clear();
    Click(teach, 1029);
    // 0.5 × 2147483647 is 1073741823.5 and -0.25 × 2147483647 is -536870911.75. The expected
    // values lie at the nearest integer away from zero, so truncating the product would fail here,
    // while a ratio of 1 must stay at 2147483647 to fit in 32 bits.
    EXPECT_THAT(library.Lines(), ElementsAre("WR0 wr jogscale 1073741824 0", "WR0 wr jogscale 2147483647 1",
                                             "WR0 wr jogscale -536870912 2"));
    EXPECT_THAT(prompts.messages, ElementsAre(kRatioSet));
}

TEST_F(TeachDialogTest, SetRatioSucceedsOnlyWhenAllThreeWritesDo) {
    Connect();
    TeachDialog *teach = OpenTeach();
    // Each axis fails in turn. A failure must not cut the sequence short, so three lines are
    // expected even when the first is refused, and the success message must stay away whichever
    // write failed.
    for (const char *failing : {"wr jogscale 0 0", "wr jogscale 0 1", "wr jogscale 0 2"}) {
        library.Clear();
        prompts.messages.clear();
        // The hook stays installed after the loop body ends, so it captures the pointer by value
        // instead of referring to the loop variable.
        library.SetHook([failing](const LibraryCall &call, int32_t *) -> std::optional<int32_t> {
            return call.line == failing ? std::optional<int32_t>(12) : std::nullopt;
        });
        Click(teach, 1029);  // empty boxes: 0 for each axis
        EXPECT_EQ(library.Lines().size(), 3u) << failing;
        EXPECT_THAT(prompts.messages, IsEmpty()) << failing;
    }
}

TEST_F(TeachDialogTest, ARatioOutsideMinusOneToOneIsRefused) {
    Connect();
    TeachDialog *teach = OpenTeach();
    SetText(teach, 1026, "0.5");
    SetText(teach, 1027, "0.5");
    SetText(teach, 1028, "1.5");
    library.Clear();
    Click(teach, 1029);
    // The first two ratios are valid, yet nothing is sent: all three boxes are checked before the
    // first write, so a refusal leaves no axis changed.
    EXPECT_TRUE(library.Lines().empty());
    EXPECT_THAT(prompts.messages, ElementsAre("Z轴比率必须在-1到1之间!"));
}

TEST_F(TeachDialogTest, ButtonsSayNotConnectedWithoutADevice) {
    TeachDialog *teach = OpenTeach();
    for (int id : {1029, 1030}) {
        prompts.messages.clear();
        Click(teach, id);
        EXPECT_THAT(prompts.messages, ElementsAre(kNotConnected)) << id;
    }
    EXPECT_TRUE(library.Calls().empty());
}

TEST_F(TeachDialogTest, ElevenCapturesAppendPointEleven) {
    Connect();
    TeachDialog *teach = OpenTeach();
    for (int n = 1; n <= 11; ++n) {
        library.Clear();
        // Each capture gets its own numbers, n * 100 + axis, so a cell shows which capture and
        // axis filled it: 1102 is capture 11, axis 2.
        for (int axis = 0; axis < 3; ++axis) library.values["rd encp " + std::to_string(axis)] = n * 100 + axis;
        Click(teach, 1030);
        EXPECT_THAT(library.Lines(), ElementsAre("RD0 rd encp 0", "RD0 rd encp 1", "RD0 rd encp 2"));
    }
    PointGrid &table = teach->Table();
    // The table opens with a header and ten points, 11 rows. The eleventh capture needs row 11, so
    // the table grows to 12 rows.
    EXPECT_EQ(table.Rows(), 12);
    EXPECT_EQ(table.TextMatrix(11, 0), "point11");
    EXPECT_EQ(table.TextMatrix(11, 1), "1100");
    EXPECT_EQ(table.TextMatrix(11, 3), "1102");
    EXPECT_EQ(table.TextMatrix(1, 2), "101");
    // The next row is 12, one past the last existing row, so the table grows when a capture needs
    // the row and not in advance.
    EXPECT_EQ(teach->NextPointRow(), 12);
}

TEST_F(TeachDialogTest, ACaptureOverwritesItsRowAndAFailedReadWritesZero) {
    Connect();
    TeachDialog *teach = OpenTeach();
    teach->Table().SetTextMatrix(1, 1, "typed");
    // Every read fails without storing a value. The capture still replaces the typed text with 0
    // and uses up its row, so the next one goes to row 2.
    library.SetHook([](const LibraryCall &, int32_t *) -> std::optional<int32_t> { return 3; });
    Click(teach, 1030);
    EXPECT_EQ(teach->Table().TextMatrix(1, 1), "0");
    EXPECT_EQ(teach->NextPointRow(), 2);
}

TEST_F(TeachDialogTest, ExportCopiesEveryTeachRowIntoThePointTable) {
    TeachDialog *teach = OpenTeach();
    PointGrid &table = teach->Table();
    // Row 0 is the header, so twelve points need 13 rows.
    table.SetRows(13);  // point1 .. point12
    for (int row = 1; row <= 12; ++row) {
        if (row >= 6 && row <= 10) continue;  // empty rows clear the point table's coordinates
        for (int col = 1; col <= 3; ++col) table.SetTextMatrix(row, col, QString::number(row * 10 + col));
    }
    PointGrid &points = main->Points();
    // Row 7 is one of the rows left empty in the teach table, so this text must be gone after the
    // export. Skipping empty rows would leave it in place.
    for (int col = 1; col <= 3; ++col) points.SetTextMatrix(7, col, "old");
    Click(teach, 1031);
    EXPECT_EQ(points.Rows(), 13);
    EXPECT_EQ(points.TextMatrix(11, 0), "point11");
    EXPECT_EQ(points.TextMatrix(12, 0), "point12");
    // Cell texts encode their place as row * 10 + col, so 123 is row 12, column 3.
    EXPECT_EQ(points.TextMatrix(12, 3), "123");
    EXPECT_EQ(points.TextMatrix(1, 1), "11");
    EXPECT_EQ(points.TextMatrix(7, 2), "");
    // A snapshot row holds only coordinates, so its index 0 is grid column 1: 12 * 10 + 1 = 121.
    EXPECT_EQ(points.Snapshot().Row(12)[0], "121");
    EXPECT_TRUE(library.Calls().empty());
    EXPECT_THAT(prompts.messages, IsEmpty());
}

TEST_F(TeachDialogTest, EnterOutsideTheCellEditorDoesNotCloseTheDialog) {
    TeachDialog *teach = OpenTeach();
    for (int id : {1, 1026, 1029}) {
        auto *control = teach->findChild<QWidget *>(QString::number(id));
        control->setFocus();
        QTest::keyClick(control, Qt::Key_Return);
    }
    EXPECT_TRUE(teach->isVisible());
    // With no device a click on 1029 would report that, so an empty list also shows that Enter did
    // not press the focused button.
    EXPECT_THAT(prompts.messages, IsEmpty());
}

}  // namespace

}  // namespace dlgdemo
