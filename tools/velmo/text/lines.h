// One text command line sent through the export its verb names.
#pragma once

#include "velmo/language/refusal.h"
#include "velmo_d2xx.h"

#include <cstdint>
#include <string>

namespace velmo::console {

struct ParamView;

struct LineOutcome {
    int32_t code;             // the library's result code (7 for a line refused here)
    std::string report;       // "ok", "= 5000 (0x00001388)" or "error <code, name, meaning>: column N: why"
    language::Refusal why{};  // the library's reason for a refusal; kind None otherwise
};

// The line goes through the export its verb names (wr, rd and wt by their
// first two letters in any case, LD exactly); wt always uses channel 1,
// whatever `channel` says. A refusal carries the library's reason. The
// console refuses two kinds of line itself, which never reach the library:
// one with a NUL byte (the library would read it only up to there), and
// one whose value does not fit its parameter (the library would keep only
// its low bits).
LineOutcome ExecuteLine(FT_HANDLE handle, const std::string &line, int channel);

// A line that holds nothing but separators, or a comment starting with '#'.
bool IsBlankOrComment(const std::string &line);

// Reads one parameter on channel 0 with an rd line; `value` is read as its
// type says (signed types sign-extended). Returns the library's code.
int32_t ReadParameter(FT_HANDLE handle, const ParamView &param, int axis, long long &value);

// Text from a script or a line as it is printed: a NUL byte shows as \0,
// every other control character but the tab as \xHH (an escape sequence in
// a script never reaches the terminal as one).
std::string Printable(const std::string &line);

}  // namespace velmo::console
