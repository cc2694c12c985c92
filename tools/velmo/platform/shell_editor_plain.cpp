// The shell's lines on Windows: a prompt, then a line read from the
// console, which edits it and recalls earlier lines of the session itself
// (arrow keys, F7). No completion, no history file.
#include "shell_editor.h"

#include "interrupt.h"
#include "line_reader.h"

#include <ostream>

namespace velmo::console {

struct ShellEditor::State {
    explicit State(Streams &streams) : io(streams), reader(streams.inFd) {}
    Streams &io;
    LineReader reader;
};

ShellEditor::ShellEditor(Streams &io) : m_state(std::make_unique<State>(io)) {}

ShellEditor::~ShellEditor() = default;

bool ShellEditor::Next(std::string &line) {
    for (;;) {
        Streams &io = m_state->io;
        io.out << kShellPrompt << std::flush;
        switch (m_state->reader.Next(line)) {
        case LineReader::Result::Line: return true;
        case LineReader::Result::Interrupted:
            ClearInterrupt();
            io.out << '\n';
            continue;
        case LineReader::Result::TooLong:
            io.err << "velmo shell: the line is longer than " << kMaxLineBytes << " bytes; the session ends\n";
            return false;
        case LineReader::Result::Error:
            io.err << "velmo shell: cannot read standard input: " << m_state->reader.error() << '\n';
            return false;
        case LineReader::Result::End: return false;
        }
    }
}

}  // namespace velmo::console
