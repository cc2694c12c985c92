/*
 * Asks and tells the user things through modal dialogs: exec returns only once the dialog is
 * closed, while a nested event loop keeps handling events.
 */
#include "prompts.h"

#include <QCoreApplication>
#include <QFileDialog>
#include <QFileInfo>
#include <QMessageBox>

namespace dlgdemo {

namespace {

// Only the last suffix is dropped: "a.b.exe" gives "a.b".
QString Caption() { return QFileInfo(QCoreApplication::applicationFilePath()).completeBaseName(); }

}  // namespace

void DialogPrompts::Message(QWidget *owner, const QString &text) {
    QMessageBox box(QMessageBox::Warning, Caption(), text, QMessageBox::Ok, owner);
    box.exec();
}

std::optional<QString> DialogPrompts::CommandFileName(QWidget *owner) {
    QFileDialog dialog(owner);
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setFileMode(QFileDialog::AnyFile);  // a name that cannot be opened is reported
    dialog.setOption(QFileDialog::HideNameFilterDetails);
    dialog.setOption(QFileDialog::ReadOnly, false);
    QStringList filters;
    // Qt takes the pattern from the last parentheses, so "txt(*.TXT) (*.txt)" filters by *.txt.
    for (const FileFilter &filter : kCommandFileFilters)
        filters << QString::fromUtf8(filter.name) + QStringLiteral(" (") + QString::fromUtf8(filter.pattern) + u')';
    dialog.setNameFilters(filters);
    dialog.selectNameFilter(filters.front());
    dialog.setDefaultSuffix(QString::fromUtf8(kCommandFileSuffix));
    // An accepted dialog without a file counts as a cancel, so front() below has an element.
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return std::nullopt;
    return dialog.selectedFiles().front();
}

}  // namespace dlgdemo
