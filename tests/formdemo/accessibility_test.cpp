// The program's top-level windows as assistive technology reads them: each
// a window or a dialog named by its caption, its controls as Qt shows them.
#include "harness.h"
#include "qt_printers.h"

#include <QAccessible>

namespace formdemo::test {
namespace {

TEST(Accessibility, EveryTopLevelWindowReadsAsAWindowNamedByItsCaption) {
    Harness h;
    h.connectDevice();
    h.click("Command2");  // origin window
    h.click("Command7");  // parameter window
    h.click("Command6");  // teach window; hides the main window
    struct Case {
        const char *name;
        QAccessible::Role role;
        const char *caption;
    };
    const Case cases[] = {
        {"form1", QAccessible::Window, "Velmo"},
        {"Dialog1", QAccessible::Window, "Velmo_示教"},
        {"Dialog", QAccessible::Dialog, "设置原点"},
        {"Dialog2", QAccessible::Dialog, "Velmo_设置参数"},
    };
    for (const Case &c : cases) {
        QWidget *window = nullptr;
        for (QWidget *top : QApplication::topLevelWidgets())
            if (top->objectName() == QLatin1String(c.name)) window = top;
        ASSERT_NE(window, nullptr) << c.name;
        QAccessibleInterface *seen = QAccessible::queryAccessibleInterface(window);
        ASSERT_NE(seen, nullptr) << c.name;
        EXPECT_EQ(seen->role(), c.role) << c.name;
        EXPECT_EQ(seen->text(QAccessible::Name), QString::fromUtf8(c.caption)) << c.name;
        EXPECT_GT(seen->childCount(), 0) << c.name;
    }
    // Inside them, the controls keep the roles Qt gives them.
    EXPECT_EQ(QAccessible::queryAccessibleInterface(h.find("Command4"))->role(), QAccessible::Button);
    EXPECT_EQ(QAccessible::queryAccessibleInterface(h.find("MSHFlexGrid1"))->role(), QAccessible::Table);
    EXPECT_EQ(QAccessible::queryAccessibleInterface(h.find("Frame1"))->role(), QAccessible::Grouping);
}

}  // namespace
}  // namespace formdemo::test
