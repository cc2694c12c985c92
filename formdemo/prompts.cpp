/*
 * Implements the Prompts interface with Qt's message box and file dialog, each run by exec(),
 * which returns only after the user has answered while other events continue to be served.
 */
#include "prompts.h"

#include <QFileDialog>
#include <QMessageBox>

namespace formdemo {

void WidgetPrompts::Inform(QWidget *parent, const QString &text, const QString &title) {
    QMessageBox box(QMessageBox::NoIcon, title, text, QMessageBox::Ok, parent);
    box.exec();
}

bool WidgetPrompts::AskYesNo(QWidget *parent, const QString &text, const QString &title) {
    QMessageBox box(QMessageBox::NoIcon, title, text, QMessageBox::Yes | QMessageBox::No, parent);
    // Escape or the title bar's close button counts as No, so dismissing the box gives false.
    return box.exec() == QMessageBox::Yes;
}

std::optional<QString> WidgetPrompts::ChooseFileToOpen(QWidget *parent, const QString &filter,
                                                       const QString &defaultExtension) {
    QFileDialog dialog(parent);
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setFileMode(QFileDialog::ExistingFile);
    dialog.setOption(QFileDialog::HideNameFilterDetails);  // shows each filter's description only
    dialog.setNameFilters(NameFilters(filter));
    dialog.setDefaultSuffix(defaultExtension);
    // A cancelled dialog gives nullopt, which callers must tell apart from a path.
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return std::nullopt;
    return dialog.selectedFiles().constFirst();
}

QStringList NameFilters(const QString &filter) {
    const QStringList fields = filter.split(u'|');
    QStringList filters;
    // Fields are taken in pairs and an unpaired last one is dropped: "txt(*.TXT)|*.txt|" splits
    // into three fields, the third empty, and yields the one filter "txt(*.TXT) (*.txt)".
    for (qsizetype i = 0; i + 1 < fields.size(); i += 2)
        filters << fields[i] + QStringLiteral(" (") + fields[i + 1] + u')';
    return filters;
}

}  // namespace formdemo
