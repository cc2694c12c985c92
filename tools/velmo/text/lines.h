// One text command line sent through the export its verb names.
#pragma once

#include "text_line.h"
#include "velmo_d2xx.h"

#include <cstdint>
#include <string>

namespace velmo::console {

struct ParamView;

struct LineOutcome {
    int32_t code;        // the library's result code (7 for a line refused here)
    std::string report;  // "ok", "= 5000 (0x00001388)" or "error <code, name, meaning>: why"
};

// wr, rd and wt go by their first two letters in any case, LD exactly; wt
// always uses channel 1, whatever `channel` says. A line the console
// refuses itself (a NUL byte, a value too wide) never reaches the library.
LineOutcome ExecuteLine(FT_HANDLE handle, const std::string &line, int channel);

// Reads one parameter on channel 0 with an rd line; `value` is read as its
// type says (signed types sign-extended). Returns the library's code.
int32_t ReadParameter(FT_HANDLE handle, const ParamView &param, int axis, long long &value);

// Text from a script or a line as it is printed: a NUL byte shows as \0,
// every other control character but the tab as \xHH (an escape sequence in
// a script never reaches the terminal as one).
std::string Printable(const std::string &line);

}  // namespace velmo::console
