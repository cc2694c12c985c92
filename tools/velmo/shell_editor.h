// Line editing for `velmo shell` on a terminal (libedit): history kept in
// the user's state folder, completion of verbs and parameter names.
#pragma once

#include <string>

namespace velmo::console {

class ShellEditor {
public:
    ShellEditor();   // loads the history
    ~ShellEditor();  // saves it
    ShellEditor(const ShellEditor &) = delete;
    ShellEditor &operator=(const ShellEditor &) = delete;
    // The next line; false at end of input (Ctrl-D).
    bool Next(std::string &line);

private:
    std::string m_historyPath;
};

// $XDG_STATE_HOME/velmo/history, or ~/.local/state/velmo/history; empty
// when neither is known.
std::string HistoryPath();

}  // namespace velmo::console
