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
