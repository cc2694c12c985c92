// The shell's lines on Windows: a prompt, then a line read from the
// console, which edits it and recalls earlier lines of the session itself
// (arrow keys, F7). No completion, no history file.
#include "shell_editor.h"

#include "interrupt.h"
#include "line_reader.h"

#include <cstdio>

namespace velmo::console {

struct ShellEditor::State {
    LineReader reader{0};  // standard input
};

ShellEditor::ShellEditor() : m_state(std::make_unique<State>()) {}

ShellEditor::~ShellEditor() = default;

bool ShellEditor::Next(std::string &line) {
    for (;;) {
        std::fputs("velmo> ", stdout);
        std::fflush(stdout);
        switch (m_state->reader.Next(line)) {
        case LineReader::Result::Line: return true;
        case LineReader::Result::Interrupted:
            ClearInterrupt();
            std::fputc('\n', stdout);
            continue;
        case LineReader::Result::TooLong:
            std::fprintf(stderr, "velmo shell: the line is longer than %zu bytes\n", kMaxLineBytes);
            return false;
        case LineReader::Result::End:
        case LineReader::Result::Error: return false;
        }
    }
}

}  // namespace velmo::console
