// Message boxes and the open-file dialog, behind one seam so that tests can
// answer them.
#pragma once

#include "messages.h"

#include <QString>
#include <QStringList>

#include <optional>

class QWidget;

namespace formdemo {

class Prompts {
public:
    virtual ~Prompts() = default;

    // A plain box with one OK button.
    virtual void Inform(QWidget *parent, const QString &text, const QString &title) = 0;
    void Inform(QWidget *parent, const QString &text) { Inform(parent, text, ProgramTitle()); }
    // A plain box with Yes and No; true for Yes.
    virtual bool AskYesNo(QWidget *parent, const QString &text, const QString &title) = 0;
    // The open-file dialog; `filter` in the form "txt(*.TXT)|*.txt|…|".
    virtual std::optional<QString> ChooseFileToOpen(QWidget *parent, const QString &filter,
                                                    const QString &defaultExtension) = 0;
};

// The real boxes and dialog.
class WidgetPrompts final : public Prompts {
public:
    using Prompts::Inform;
    void Inform(QWidget *parent, const QString &text, const QString &title) override;
    bool AskYesNo(QWidget *parent, const QString &text, const QString &title) override;
    std::optional<QString> ChooseFileToOpen(QWidget *parent, const QString &filter,
                                            const QString &defaultExtension) override;
};

// "Description|pattern|…|" pairs as the file dialog's name filters,
// "Description (pattern)".
QStringList NameFilters(const QString &filter);

}  // namespace formdemo
