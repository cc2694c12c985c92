// The shell's line editor on POSIX terminals: libedit.
#include "shell_editor.h"

#include "dictionary_view.h"
#include "interrupt.h"
#include "verbs.h"

// clang-format off
#include <cstdio>
#include <editline/readline.h>
// clang-format on
#include <sys/stat.h>

#include <cstdlib>
#include <cstring>
#include <vector>

namespace velmo::console {
namespace {

constexpr int kHistoryLines = 1000;

// Words the completion offers: at the start of a line the verbs, after it
// the parameter names.
std::vector<std::string> g_candidates;
size_t g_next = 0;

// rl_completion_matches calls this with state 0 for a new word, then again until it returns null;
// g_next keeps the place in between. The library frees each string it gets, hence strdup.
char *NextCandidate(const char *text, int state) {
    if (state == 0) g_next = 0;
    const size_t length = std::strlen(text);
    while (g_next < g_candidates.size()) {
        const std::string &candidate = g_candidates[g_next++];
        if (candidate.compare(0, length, text) == 0) return strdup(candidate.c_str());
    }
    return nullptr;
}

char **Complete(const char *text, int start, int) {
    g_candidates.clear();
    // `start` is where the word being completed begins. In "  r" it is 2 and two blanks lead the
    // line, so verbs are offered; in "rd V" it is 3 with no leading blank, so parameter names are.
    if (start == 0 || std::strspn(rl_line_buffer, " \t") >= static_cast<size_t>(start)) {
        g_candidates = {"wr", "rd", "wt", "LD", "help", "exit"};
        for (const Verb &verb : Verbs()) {
            if (verb.inShell) g_candidates.push_back(verb.name);
        }
    } else {
        g_candidates = AllNames();
    }
    // Keeps the library from offering file names when nothing matches.
    rl_attempted_completion_over = 1;
    return rl_completion_matches(text, NextCandidate);
}

void MakeFolders(const std::string &path) {
    // Creates each parent folder in turn, from the outermost in; the search starts at 1 to pass
    // the root slash, and the last part, the file, is left out. A folder that exists just makes
    // mkdir fail, which is ignored.
    for (size_t slash = path.find('/', 1); slash != std::string::npos; slash = path.find('/', slash + 1)) {
        mkdir(path.substr(0, slash).c_str(), 0700);
    }
}

// $XDG_STATE_HOME/velmo/history, or ~/.local/state/velmo/history; empty
// when neither is known.
std::string HistoryPath() {
    const char *state = std::getenv("XDG_STATE_HOME");
    if (state != nullptr && state[0] == '/') return std::string(state) + "/velmo/history";
    const char *home = std::getenv("HOME");
    if (home != nullptr && home[0] == '/') return std::string(home) + "/.local/state/velmo/history";
    return "";
}

}  // namespace

struct ShellEditor::State {
    std::string historyPath = HistoryPath();
};

ShellEditor::ShellEditor(Streams &) : m_state(std::make_unique<State>()) {
    rl_readline_name = "velmo";
    rl_attempted_completion_function = Complete;
    using_history();
    stifle_history(kHistoryLines);
    if (!m_state->historyPath.empty()) read_history(m_state->historyPath.c_str());
}

ShellEditor::~ShellEditor() {
    if (m_state->historyPath.empty()) return;
    // write_history creates the file but not its folders, which may be absent on a first run.
    MakeFolders(m_state->historyPath);
    write_history(m_state->historyPath.c_str());
}

bool ShellEditor::Next(std::string &line) {
    for (;;) {
        char *text = readline(kShellPrompt);
        if (text == nullptr) {
            // Ctrl-C at the prompt gives a fresh prompt; Ctrl-D ends.
            if (Interrupted()) {
                // Left set, the flag would make a following Ctrl-D look like another Ctrl-C.
                ClearInterrupt();
                std::fputc('\n', stdout);
                continue;
            }
            return false;
        }
        line = text;
        std::free(text);
        // Blank lines are returned to the caller but kept out of the history.
        if (line.find_first_not_of(" \t") != std::string::npos) add_history(line.c_str());
        return true;
    }
}

}  // namespace velmo::console
