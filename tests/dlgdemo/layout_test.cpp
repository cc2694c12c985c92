// The dialogs keep their templates: identifiers as object names, kinds,
// texts, the resource order as tab order and dialog-unit geometry.
#include "dialog_fixture.h"
#include "dialog_units.h"
#include "origin_dialog.h"
#include "param_dialog.h"
#include "point_grid.h"
#include "teach_dialog.h"

#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QRadioButton>

#include <gmock/gmock.h>

namespace dlgdemo {

using ::testing::ElementsAreArray;

namespace {

// Needs the dialog to be shown, which is the fixture's default, because TabOrder skips controls
// that are not visible.
class LayoutTest : public DialogTest {
protected:
    // Identifiers along the focus chain from the first focusable control.
    static std::vector<int> TabOrder(QWidget *dialog, int first) {
        std::vector<int> ids;
        QWidget *start = dialog->findChild<QWidget *>(QString::number(first));
        QWidget *w = start;
        // The focus chain is a ring, so the walk ends on returning to the start; the limit of 100
        // collected ids is a second stop.
        do {
            // Widgets inside a composite control can sit in the same chain; the parent test keeps
            // just the dialog's own controls.
            if (w->focusPolicy() & Qt::TabFocus && w->isVisible() && w->parentWidget() == dialog)
                ids.push_back(w->objectName().toInt());
            w = w->nextInFocusChain();
        } while (w != start && ids.size() < 100);
        return ids;
    }
    // x, y and w are dialog units, converted to pixels with the dialogs' own font, so the expected
    // numbers do not depend on the font's size on this machine.
    static void ExpectAt(QWidget *dialog, int id, int x, int y, int w) {
        const DialogUnits units(DialogFont());
        const QRect geometry = dialog->findChild<QWidget *>(QString::number(id))->geometry();
        EXPECT_EQ(geometry.topLeft(), QPoint(units.X(x), units.Y(y))) << id;
        EXPECT_EQ(geometry.width(), units.X(w)) << id;
    }
};

// The font's pixel size can differ between systems, so the base units get lower bounds only and
// the positions are compared after conversion.
TEST_F(LayoutTest, DialogUnitsFollowTheDialogFont) {
    const DialogUnits units(DialogFont());
    EXPECT_GT(units.BaseX(), 3);
    EXPECT_GT(units.BaseY(), 8);
    EXPECT_EQ(main->size(), QSize(units.X(362), units.Y(224)));
    ExpectAt(main.get(), 1043, 180, 16, 60);
    ExpectAt(main.get(), 1000, 7, 46, 251);
    ExpectAt(main.get(), 1015, 288, 156, 60);
}

// The order is not numeric: 1 stands between 1008 and the point grid 1000. The matcher compares
// the length too, so an additional focusable control also fails the test.
TEST_F(LayoutTest, MainDialogTabOrderIsTheResourceOrder) {
    EXPECT_THAT(TabOrder(main.get(), 1042),
                ElementsAreArray({1042, 1043, 1044, 1001, 1002, 1003, 1004, 1009, 1007, 1005,
                                  1006, 1008, 1,    1000, 1010, 1011, 1012, 1013, 1014, 1015}));
    EXPECT_NE(main->findChild<QComboBox *>("1042"), nullptr);
    EXPECT_NE(main->findChild<PointGrid *>("1000"), nullptr);
    EXPECT_FALSE(main->findChild<QWidget *>("1045")->isVisible());
    const auto groups = main->findChildren<QGroupBox *>();
    ASSERT_EQ(groups.size(), 3);
    for (QGroupBox *group : groups) EXPECT_EQ(group->property("controlId").toInt(), -1);
    // Enter in a QDialog can click the default button without that button having the focus, so
    // none may be marked here.
    for (QPushButton *button : main->findChildren<QPushButton *>())
        EXPECT_FALSE(button->isDefault()) << button->text().toStdString();
}

// The id 1008 occurs twice: in the main dialog it opens ParamDialog, and inside that dialog it is
// a button of its own, last in the order. Lookups therefore have to start from the dialog that is
// meant.
TEST_F(LayoutTest, SecondaryDialogsKeepTheirOrderAndDefaultButtons) {
    auto *teach = Open<TeachDialog>(1007);
    EXPECT_THAT(TabOrder(teach, 1),
                ElementsAreArray({1, 1018, 1020, 1021, 1022, 1023, 1024, 1025, 1026, 1027, 1028, 1029, 1030, 1031}));
    EXPECT_TRUE(teach->findChild<QPushButton *>("1")->isDefault());
    EXPECT_TRUE(teach->findChild<QPushButton *>("1020")->isCheckable());
    ExpectAt(teach, 1018, 106, 7, 250);

    auto *origin = Open<OriginDialog>(1005);
    EXPECT_THAT(TabOrder(origin, 1), ElementsAreArray({1, 1011, 1012, 1013, 1014, 1015, 1016, 1017}));
    EXPECT_EQ(origin->findChild<QRadioButton *>("1013")->text(), "Z轴");
    ExpectAt(origin, 1016, 102, 62, 70);

    auto *params = Open<ParamDialog>(1008);
    EXPECT_THAT(TabOrder(params, 1), ElementsAreArray({1, 1032, 1033, 1034, 1035, 1036, 1037, 1038, 1039, 1040, 1008}));
    EXPECT_EQ(params->windowTitle(), "设置参数");
    ExpectAt(params, 1040, 185, 60, 48);
}

}  // namespace

}  // namespace dlgdemo
