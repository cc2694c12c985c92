// The program's standard input, output and error made ready for the
// console, and which of them are terminals that draw in-place refreshes
// (a carriage return, then erase to the end of the line).
#pragma once

namespace velmo::console {

struct StandardStreams {
    bool inTerminal = false;
    bool outTerminal = false;
    bool errTerminal = false;
};

// POSIX: a closed pipe on the output becomes a write error, not a silent
// death by SIGPIPE. Windows: standard input reads bytes (an image for
// `flash write -` passes unchanged), and an output counts as a terminal
// only when its console takes the escape sequences; otherwise verbs print
// plain lines there.
StandardStreams PrepareStandardStreams();

// The width of the terminal on standard output now (it may change while a
// verb runs); 0 when it cannot be told.
int OutputColumns();

}  // namespace velmo::console
