// One text command line sent through the export its verb names.
#pragma once

#include "velmo_d2xx.h"

#include <cstdint>
#include <string>

namespace velmo::console {

struct LineOutcome {
    int32_t code;        // the library's result code (7 for a line with no known verb)
    std::string report;  // "ok", "= 5000 (0x00001388)" or "error <code, name, meaning>"
};

// wr, rd and wt go by their first two letters in any case, LD exactly; wt
// always uses channel 1, whatever `channel` says.
LineOutcome ExecuteLine(FT_HANDLE handle, const std::string &line, int channel);

// A line that holds nothing but separators, or a comment starting with '#'.
bool IsBlankOrComment(const std::string &line);

}  // namespace velmo::console

namespace velmo::console {

struct ParamView;

// Reads one parameter on channel 0 with an rd line; `value` is read as its
// type says (signed types sign-extended). Returns the library's code.
int32_t ReadParameter(FT_HANDLE handle, const ParamView &param, int axis, long long &value);

}  // namespace velmo::console

namespace velmo::console {

// The line as it is printed: a NUL byte shows as \0.
std::string Printable(const std::string &line);

}  // namespace velmo::console
