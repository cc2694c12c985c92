// The program's real message box and open-file dialog.
#include "prompts.h"
#include "qt_translations.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QLabel>
#include <QLocale>
#include <QMessageBox>
#include <QPushButton>
#include <QRegularExpression>
#include <QTimer>
#include <QTranslator>

#include <gtest/gtest.h>

namespace dlgdemo {

namespace {

// Opens the real message box and file dialog and looks at them from inside while they block the
// caller. Each test first queues a zero timer, then makes the blocking call; the dialog's own
// event loop runs the timer, which copies what is to be checked and closes the dialog. The checks
// follow once the call has returned. The language test also installs a translator around both
// dialogs for each locale.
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
        // Ends the box's event loop, so that Message returns and the checks after it can run.
        box->accept();
    });
    DialogPrompts().Message(nullptr, QStringLiteral("设备没有连接!"));
    // The caption is the name of the running program, which here is the test executable.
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
        // Copied out while the dialog is open, because the checks run after it has closed.
        filters = dialog->nameFilters();
        selected = dialog->selectedNameFilter();
        suffix = dialog->defaultSuffix();
        dialog->reject();
    });
    // Rejecting the dialog gives no file name, not an empty one.
    EXPECT_FALSE(DialogPrompts().CommandFileName(nullptr).has_value());
    EXPECT_EQ(filters, (QStringList{"txt(*.TXT) (*.txt)", "All Files (*.*) (*)"}));
    EXPECT_EQ(selected, "txt(*.TXT)");  // shown without its pattern
    EXPECT_EQ(suffix, "txt");
}

// A button's text without its mnemonic: "打开(&O)" and "&Open" read "打开" and "Open".
QString WithoutMnemonic(QString text) { return text.remove(QRegularExpression(QStringLiteral("\\(&.\\)|&"))); }

// Qt's own buttons and labels in the message box and the file dialog read in
// the system's language, and in Simplified Chinese where Qt has no
// translation for it (the C locale of a bare machine, for one).
TEST(DialogPrompts, QtsOwnButtonsSpeakTheSystemLanguageOrChinese) {
    struct Case {
        QLocale locale;
        const char *ok, *open, *cancel, *lookIn;
    };
    const Case cases[] = {
        {QLocale::c(), "确定", "打开", "取消", "查找范围："},
        {QLocale(QLocale::Chinese, QLocale::China), "确定", "打开", "取消", "查找范围："},
        {QLocale(QLocale::German, QLocale::Germany), "OK", "Öffnen", "Abbrechen", "Suchen in:"},
        {QLocale(QLocale::English, QLocale::UnitedStates), "OK", "Open", "Cancel", "Look in:"},
    };
    for (const Case &c : cases) {
        const std::string name = c.locale.name().toStdString();
        QTranslator qtTexts;
        ASSERT_TRUE(LoadQtTranslations(qtTexts, c.locale)) << name;
        // Installed before the dialogs are opened, since they take their texts from the
        // translators present when they are built.
        QApplication::installTranslator(&qtTexts);

        QString ok;
        QTimer::singleShot(0, [&] {
            auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
            ASSERT_NE(box, nullptr);
            // Where the mnemonic sits depends on the language, so it is removed before the
            // comparison.
            ok = WithoutMnemonic(box->button(QMessageBox::Ok)->text());
            box->accept();
        });
        DialogPrompts().Message(nullptr, QStringLiteral("设备没有连接!"));
        EXPECT_EQ(ok, QString::fromUtf8(c.ok)) << name;

        QStringList buttons;
        QString lookIn;
        QTimer::singleShot(0, [&] {
            auto *dialog = qobject_cast<QFileDialog *>(QApplication::activeModalWidget());
            ASSERT_NE(dialog, nullptr);
            // The dialog's button box holds both buttons. Their order can differ between
            // platforms, so the checks look for each text anywhere in the list.
            for (QAbstractButton *button : dialog->findChild<QDialogButtonBox *>()->buttons())
                buttons << WithoutMnemonic(button->text());
            // lookInLabel is the object name Qt gives this label inside its own file dialog, so
            // the lookup needs Qt's widget dialog and not a native one.
            lookIn = dialog->findChild<QLabel *>(QStringLiteral("lookInLabel"))->text();
            dialog->reject();
        });
        DialogPrompts().CommandFileName(nullptr);
        EXPECT_TRUE(buttons.contains(QString::fromUtf8(c.open))) << name << ": " << buttons.join(u',').toStdString();
        EXPECT_TRUE(buttons.contains(QString::fromUtf8(c.cancel))) << name << ": " << buttons.join(u',').toStdString();
        EXPECT_EQ(lookIn, QString::fromUtf8(c.lookIn)) << name;
        // Takes this locale's texts away, so that the next case sees only its own translator.
        QApplication::removeTranslator(&qtTexts);
    }
}

}  // namespace

}  // namespace dlgdemo
