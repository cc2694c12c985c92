// The program's real message box and open-file dialog.
#include "prompts.h"

#include <QApplication>
#include <QFileDialog>
#include <QMessageBox>
#include <QTimer>

#include <gtest/gtest.h>

namespace {

TEST(DialogPrompts, AMessageIsAModalWarningWithOkCaptionedWithTheProgramName) {
    QString caption, text;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    QMessageBox::StandardButtons buttons;
    QTimer::singleShot(0, [&] {
        auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
        ASSERT_NE(box, nullptr);
        caption = box->windowTitle();
        text = box->text();
        icon = box->icon();
        buttons = box->standardButtons();
        box->accept();
    });
    DialogPrompts().Message(nullptr, QStringLiteral("设备没有连接!"));
    EXPECT_EQ(caption, "dlgdemo_dialog_test");
    EXPECT_EQ(text, "设备没有连接!");
    EXPECT_EQ(icon, QMessageBox::Warning);
    EXPECT_EQ(buttons, QMessageBox::Ok);
}

TEST(DialogPrompts, TheCommandFileDialogOffersTextFilesFirst) {
    QStringList filters;
    QString selected, suffix;
    QTimer::singleShot(0, [&] {
        auto *dialog = qobject_cast<QFileDialog *>(QApplication::activeModalWidget());
        ASSERT_NE(dialog, nullptr);
        filters = dialog->nameFilters();
        selected = dialog->selectedNameFilter();
        suffix = dialog->defaultSuffix();
        dialog->reject();
    });
    EXPECT_FALSE(DialogPrompts().CommandFileName(nullptr).has_value());
    EXPECT_EQ(filters, (QStringList{"txt(*.TXT) (*.txt)", "All Files (*.*) (*)"}));
    EXPECT_EQ(selected, "txt(*.TXT)");  // shown without its pattern
    EXPECT_EQ(suffix, "txt");
}

}  // namespace
