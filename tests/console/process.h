// Runs the console binary as a process of its own: with pipes, or on a
// pseudo-terminal, with standard input given and the output collected.
#pragma once

#include <string>
#include <vector>

namespace velmo::console::testing {

struct ProcessResult {
    int status = -1;  // exit status, or 128 + signal
    std::string out;
    std::string err;  // on a terminal: everything, out and err together, in `out`
};

// The console binary with `args`, reading `input` on standard input.
ProcessResult RunVelmo(const std::vector<std::string> &args, const std::string &input = "");

// The same with standard output sent to `path` (such as /dev/full).
ProcessResult RunVelmoInto(const std::vector<std::string> &args, const std::string &path);

// The same on a pseudo-terminal: standard input, output and error are the
// terminal; `input` is typed into it.
ProcessResult RunVelmoOnTerminal(const std::vector<std::string> &args, const std::string &input = "");

// A started console: its process and the parent's ends of its standard
// input, output and error (-1: none).
struct ChildProcess {
    int pid = -1;
    int in = -1;
    int out = -1;
    int err = -1;
};

// A console started with standard input and output on pipes, for tests
// that interrupt it while it runs.
class RunningVelmo {
public:
    // With `terminal`, standard input, output and error are one
    // pseudo-terminal, and what Write types goes through its line discipline
    // (Ctrl-C, \x03, becomes SIGINT).
    explicit RunningVelmo(const std::vector<std::string> &args, bool terminal = false);
    ~RunningVelmo();
    void Write(const std::string &text);
    // Reads standard output until it holds `text` (or the process ends).
    bool ReadUntil(const std::string &text);
    void Signal(int signal);
    // Closes the reading end of its standard output, as a reader that has gone.
    void CloseOutput();
    // Closes standard input, reads the rest and waits for the end.
    ProcessResult Finish();

private:
    ChildProcess m_child;
    std::string m_output;
};

}  // namespace velmo::console::testing
