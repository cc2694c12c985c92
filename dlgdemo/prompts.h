// prompts.h - the program's message boxes and its open-file dialog, behind
// one small interface so that tests can answer them.
#pragma once

#include <QString>

#include <optional>

class QWidget;

namespace dlgdemo {

class Prompts {
public:
    virtual ~Prompts() = default;
    // A modal message with a warning icon and an OK button, owned by `owner`.
    virtual void Message(QWidget *owner, const QString &text) = 0;
    // The command file chosen in an open-file dialog, or nullopt on cancel.
    virtual std::optional<QString> CommandFileName(QWidget *owner) = 0;
};

// The real ones: modal Qt dialogs, captioned with the executable's name
// without its extension.
class DialogPrompts final : public Prompts {
public:
    void Message(QWidget *owner, const QString &text) override;
    std::optional<QString> CommandFileName(QWidget *owner) override;
};

// The command file dialog's filters: "txt(*.TXT)" showing *.txt (selected at
// first) and "All Files (*.*)" showing *.*; default suffix "txt".
struct FileFilter {
    const char *name;
    const char *pattern;
};
inline constexpr FileFilter kCommandFileFilters[] = {
    {"txt(*.TXT)", "*.txt"},
    {"All Files (*.*)", "*"},
};
inline constexpr const char *kCommandFileSuffix = "txt";

}  // namespace dlgdemo
