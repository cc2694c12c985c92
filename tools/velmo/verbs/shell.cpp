// velmo shell: one device, many lines.
#include "console.h"
#include "interrupt.h"
#include "line_reader.h"
#include "lines.h"
#include "refusal_report.h"
#include "shell_editor.h"
#include "velmodll.h"
#include "verbs.h"

#include <memory>
#include <ostream>

namespace velmo::console {
namespace {

// Splits a verb line into words at blanks; '...' and "..." keep blanks.
bool SplitWords(const std::string &line, std::vector<std::string> &words, std::ostream &err) {
    // `inWord` is kept apart from the text so that '' gives an empty word instead of none. Quotes
    // may also start or end inside a word: run 'my file'x gives the words run and my filex. There
    // is no escape character.
    std::string word;
    bool inWord = false;
    char quote = 0;
    for (const char c : line) {
        // Inside quotes only the same quote character ends them, so "it's" keeps its apostrophe.
        if (quote != 0) {
            if (c == quote) {
                quote = 0;
            } else {
                word += c;
            }
        } else if (c == '\'' || c == '"') {
            quote = c;
            inWord = true;
        } else if (c == ' ' || c == '\t') {
            // Only the first blank after a word stores it; further blanks find `inWord` false and
            // add nothing.
            if (inWord) words.push_back(word);
            word.clear();
            inWord = false;
        } else {
            word += c;
            inWord = true;
        }
    }
    if (quote != 0) {
        err << "velmo: a quote is not closed\n";
        return false;
    }
    if (inWord) words.push_back(word);
    return true;
}

// The verbs come from the table, so a new one with inShell set appears here by itself.
std::string ShellHelp() {
    std::string text =
        "Lines of the session:\n"
        "  wr NAME VALUE [AXIS], rd NAME [AXIS], wt NAME [AXIS],\n"
        "  LD NAME COUNT VALUE... [AXIS]   sent as `velmo exec` sends them\n";
    for (const Verb &verb : Verbs()) {
        if (!verb.inShell) continue;
        std::string line = std::string("  ") + verb.name;
        // Two blanks and the name are padded to 10 characters. A name of eight letters would touch
        // its description, and a longer one would be cut.
        line.resize(10, ' ');
        text += line + verb.brief + "\n";
    }
    text +=
        "  help      this text (VERB --help: the help of one verb)\n"
        "  exit      end the session (also quit, or Ctrl-D)\n";
    return text;
}

}  // namespace

// The verbs are written out here, unlike in ShellHelp, so a change of inShell in the table needs
// this text changed too.
const char kShellHelp[] =
    "An interactive session on one device, which stays open (and a virtual\n"
    "controller keeps its state) until the session ends. Each line is a text\n"
    "command line (wr, rd, wt, LD) or one of the verbs run, event, watch,\n"
    "wait, params and flash with their options (no -d: the session's device),\n"
    "or help, or exit. On a terminal lines are edited with history (kept in\n"
    "$XDG_STATE_HOME/velmo/history, by default ~/.local/state/velmo/history)\n"
    "and Tab completes verbs and parameter names; Ctrl-C stops a watch or a\n"
    "wait and returns to the prompt. (On Windows the console window edits the\n"
    "line and recalls the lines of the session with the arrow keys and F7;\n"
    "there is no completion and no history file, and Ctrl-Z then Enter ends\n"
    "the session.) Otherwise the lines are read from standard input without\n"
    "a prompt.\n"
    "Exit status: 0, or 1 when a line of a session read from standard input\n"
    "failed.\n";

// One handle serves the whole session. Each line goes one of two ways: a verb of the session is
// split into words and run through CallVerb, while a line that starts with no known verb goes to
// ExecuteLine unsplit.
int ShellVerb(Context &context) {
    Streams &io = context.io;
    FT_HANDLE handle = context.Device();
    if (handle == nullptr) return kExitFailed;
    // Ignores the device name it is asked for and returns the open handle, so verbs run from the
    // session work on the same device.
    const DeviceSource session = [handle](const std::string &) { return handle; };

    // Exactly one of the two is set, and below a non-null `editor` stands for an interactive
    // session.
    std::unique_ptr<ShellEditor> editor;
    std::unique_ptr<LineReader> reader;
    if (io.inTerminal) {
        editor = std::make_unique<ShellEditor>(io);
    } else {
        reader = std::make_unique<LineReader>(io.inFd);
    }
    bool anyFailed = false;
    std::string line;
    for (;;) {
        if (editor != nullptr) {
            if (!editor->Next(line)) break;
        } else {
            const LineReader::Result result = reader->Next(line);
            // Neither case is an error in itself; the exit status then depends on the lines
            // already run.
            if (result == LineReader::Result::End || result == LineReader::Result::Interrupted) break;
            if (result == LineReader::Result::Error) {
                io.err << "velmo shell: cannot read standard input: " << reader->error() << '\n';
                return kExitFailed;
            }
            if (result == LineReader::Result::TooLong) {
                io.err << "velmo shell: line " << reader->lineNumber() << " is longer than " << kMaxLineBytes
                       << " bytes; the session ends\n";
                return kExitFailed;
            }
        }
        // The lines below rely on this skip: with no character other than a blank or tab, `start`
        // would be npos and substr would throw.
        if (IsBlankOrComment(line) && line.find('\0') == std::string::npos) continue;
        const size_t start = line.find_first_not_of(" \t");
        // For "  rd curvel" `start` is 2 and the next blank is at 4, so two characters are taken:
        // rd. Without a later blank the count is huge and substr stops at the end of the line.
        const std::string first = line.substr(start, line.find_first_of(" \t", start) - start);
        if (first == "exit" || first == "quit") break;
        const Verb *verb = FindVerb(first);
        int status = kExitOk;
        // For a verb line the first word is the verb itself and is dropped before CallVerb.
        std::vector<std::string> words;
        if (first == "help") {
            io.out << ShellHelp();
        } else if (verb != nullptr && verb->inShell) {
            // Verb lines are split into words as a shell would; text lines go to the library whole.
            status = SplitWords(line, words, io.err)
                         ? CallVerb(*verb, std::vector<std::string>(words.begin() + 1, words.end()), io, session, true)
                         : kExitUsage;
        } else if (verb != nullptr) {
            // Refused here, so that a verb such as list is not sent to the library as a text line.
            io.err << "velmo shell: " << Printable(first) << " is not a verb of the session\n";
            status = kExitUsage;
        } else {
            const LineOutcome outcome = ExecuteLine(handle, line, context.options.channel);
            // On a terminal the line stands after the prompt just above.
            if (editor != nullptr && outcome.why.kind != language::RefusalKind::None) {
                // The caret is printed before the report so that it lands right under the typed
                // line, and its indent includes the prompt.
                const std::string before = line.substr(0, static_cast<size_t>(outcome.why.offset));
                io.out << CaretLine(kShellPrompt + before, outcome.why.length) << '\n';
            }
            io.out << Printable(outcome.report) << '\n';
            if (outcome.code != RC_OK) status = kExitFailed;
        }
        // Ctrl-C is meant for the line that just ran. If the flag stayed set, the next verb that
        // tests it, such as run, would stop before its first line.
        ClearInterrupt();
        if (!FlushOut(io)) return kExitFailed;
        // Usage errors and interrupted verbs count as failures too, but the total matters only
        // without an editor: a session on a terminal ends with 0.
        if (status != kExitOk) anyFailed = true;
    }
    if (editor != nullptr) io.out << '\n';
    return anyFailed && editor == nullptr ? kExitFailed : kExitOk;
}

}  // namespace velmo::console
