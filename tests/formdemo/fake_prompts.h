// Prompts that record what the program shows and answer from a script.
#pragma once

#include "prompts.h"

#include <QStringList>

#include <deque>

namespace formdemo::test {

class FakePrompts final : public Prompts {
public:
    using Prompts::Inform;
    void Inform(QWidget *, const QString &text, const QString &title) override { shown << title + u'|' + text; }
    bool AskYesNo(QWidget *, const QString &text, const QString &title) override {
        asked << title + u'|' + text;
        const bool yes = answers.empty() ? true : answers.front();
        if (!answers.empty()) answers.pop_front();
        return yes;
    }
    std::optional<QString> ChooseFileToOpen(QWidget *, const QString &filter,
                                            const QString &defaultExtension) override {
        dialogs << filter + u'|' + defaultExtension;
        return file;
    }

    QStringList shown;            // "title|text" of every OK box
    QStringList asked;            // "title|text" of every question
    std::deque<bool> answers;     // Yes (true) or No for the next questions
    QStringList dialogs;          // "filter|extension" of every file dialog
    std::optional<QString> file;  // what the file dialog returns
};

}  // namespace formdemo::test
