// Line editing for `velmo shell` on a terminal. With libedit (POSIX):
// history kept in the user's state folder, completion of verbs and
// parameter names. On Windows a plain line reader, where the console
// window's own editing recalls the lines of the session.
#pragma once

#include "streams.h"

#include <memory>
#include <string>

namespace velmo::console {

// What stands before the line being edited (a reason's caret lines up with it).
constexpr char kShellPrompt[] = "velmo> ";

class ShellEditor {
public:
    // libedit works on the terminal itself; the plain reader reads io.inFd
    // and prompts on io.out.
    explicit ShellEditor(Streams &io);  // with libedit, loads the history
    ~ShellEditor();                     // and saves it
    ShellEditor(const ShellEditor &) = delete;
    ShellEditor &operator=(const ShellEditor &) = delete;
    // The next line, after the prompt; false at end of input (Ctrl-D, or
    // Ctrl-Z and Enter on Windows). Ctrl-C at the prompt gives a new prompt.
    bool Next(std::string &line);

private:
    struct State;
    std::unique_ptr<State> m_state;
};

}  // namespace velmo::console
