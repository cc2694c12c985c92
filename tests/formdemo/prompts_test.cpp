// The program's real message boxes and open-file dialog: the filter as the
// operator sees it, and Qt's own buttons in the operator's language.
#include "prompts.h"
#include "qt_printers.h"
#include "qt_translations.h"

#include <QApplication>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QLocale>
#include <QMessageBox>
#include <QPushButton>
#include <QRegularExpression>
#include <QTimer>
#include <QTranslator>

#include <gtest/gtest.h>

#include <functional>

namespace formdemo::test {
namespace {

const QString kFilter = QStringLiteral("txt(*.TXT)|*.txt|All Files (*.*)|*.*|");

// Runs `look` on the modal dialog that `open` shows, then closes it.
template <class Dialog>
void Inspect(const std::function<void()> &open, const std::function<void(Dialog &)> &look) {
    bool seen = false;
    QTimer::singleShot(0, [&] {
        auto *dialog = qobject_cast<Dialog *>(QApplication::activeModalWidget());
        ASSERT_NE(dialog, nullptr);
        seen = true;
        look(*dialog);
        dialog->reject();
    });
    open();
    EXPECT_TRUE(seen);
}

// The visible texts of a button box: "打开(&O)" and "&Open" read "打开" and "Open".
QStringList ButtonTexts(const QWidget &dialog) {
    QStringList texts;
    for (const QAbstractButton *button : dialog.findChild<QDialogButtonBox *>()->buttons())
        texts << button->text().remove(QRegularExpression(QStringLiteral("\\(&.\\)|&")));
    texts.sort();
    return texts;
}

TEST(WidgetPrompts, TheFileDialogShowsEachFilterByItsDescriptionOnly) {
    QStringList shown, filters;
    Inspect<QFileDialog>([] { WidgetPrompts().ChooseFileToOpen(nullptr, kFilter, QStringLiteral("txt")); },
                         [&](QFileDialog &dialog) {
                             const auto *types = dialog.findChild<QComboBox *>(QStringLiteral("fileTypeCombo"));
                             for (int i = 0; i < types->count(); ++i) shown << types->itemText(i);
                             filters = dialog.nameFilters();
                         });
    EXPECT_EQ(shown, (QStringList{"txt(*.TXT)", "All Files (*.*)"}));
    EXPECT_EQ(filters, (QStringList{"txt(*.TXT) (*.txt)", "All Files (*.*) (*.*)"}));  // what they match
}

// Qt's own buttons read in the system's language, and in Simplified Chinese
// where Qt has no translation for it (the C locale of a bare machine).
TEST(WidgetPrompts, QtsOwnButtonsSpeakTheSystemLanguageOrChinese) {
    struct Case {
        QLocale locale;
        QStringList ok, yesNo, openCancel;
    };
    const Case cases[] = {
        {QLocale::c(), {"确定"}, {"否", "是"}, {"取消", "打开"}},
        {QLocale(QLocale::Chinese, QLocale::China), {"确定"}, {"否", "是"}, {"取消", "打开"}},
        {QLocale(QLocale::German, QLocale::Germany), {"OK"}, {"Ja", "Nein"}, {"Abbrechen", "Öffnen"}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.locale.name().toStdString());
        QTranslator qtTexts;
        ASSERT_TRUE(LoadQtTranslations(qtTexts, c.locale));
        QApplication::installTranslator(&qtTexts);
        QStringList ok, yesNo, openCancel;
        const auto texts = [](QStringList &into) { return [&into](QWidget &dialog) { into = ButtonTexts(dialog); }; };
        Inspect<QMessageBox>([] { WidgetPrompts().Inform(nullptr, QStringLiteral("请先打开设备")); }, texts(ok));
        Inspect<QMessageBox>([] { WidgetPrompts().AskYesNo(nullptr, QStringLiteral("?"), QStringLiteral("t")); },
                             texts(yesNo));
        Inspect<QFileDialog>([] { WidgetPrompts().ChooseFileToOpen(nullptr, kFilter, QStringLiteral("txt")); },
                             texts(openCancel));
        EXPECT_EQ(ok, c.ok);
        EXPECT_EQ(yesNo, c.yesNo);
        EXPECT_EQ(openCancel, c.openCancel);
        QApplication::removeTranslator(&qtTexts);
    }
}

}  // namespace
}  // namespace formdemo::test
