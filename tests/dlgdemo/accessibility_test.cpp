// The program's dialogs as assistive technology reads them: each a dialog
// named by its caption, with its controls inside.
#include "about_dialog.h"
#include "dialog_fixture.h"
#include "origin_dialog.h"
#include "param_dialog.h"
#include "teach_dialog.h"

#include <QAccessible>

namespace dlgdemo {

namespace {

class AccessibilityTest : public DialogTest {};

TEST_F(AccessibilityTest, EveryDialogReadsAsADialogNamedByItsCaption) {
    // Built directly on the stack and never shown here, so its role and name must be readable
    // without a show.
    AboutDialog about(main.get());
    struct Case {
        QDialog *dialog;
        const char *caption;
    };
    const Case cases[] = {
        {main.get(), "Dlg_Example_VELMO"},      {Open<TeachDialog>(1007), "示教"},
        {Open<OriginDialog>(1005), "设置原点"}, {Open<ParamDialog>(1008), "设置参数"},
        {&about, "关于 velmo_dlgdemo"},
    };
    for (const Case &c : cases) {
        // Ends the test on a dialog that did not open, since the lines below dereference it.
        ASSERT_NE(c.dialog, nullptr) << c.caption;
        // A dialog with a parent must still be a window of its own and not a widget embedded in
        // that parent.
        EXPECT_TRUE(c.dialog->isWindow()) << c.caption;
        QAccessibleInterface *seen = QAccessible::queryAccessibleInterface(c.dialog);
        ASSERT_NE(seen, nullptr) << c.caption;
        EXPECT_EQ(seen->role(), QAccessible::Dialog) << c.caption;
        // The captions are UTF-8 bytes in the source and are decoded before the comparison.
        EXPECT_EQ(seen->text(QAccessible::Name), QString::fromUtf8(c.caption)) << c.caption;
        EXPECT_GT(seen->childCount(), 0) << c.caption;
    }
}

}  // namespace

}  // namespace dlgdemo
