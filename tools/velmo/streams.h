// Where a verb prints, and whether each stream is a terminal (progress bars
// and in-place refreshes are drawn only on a terminal).
#pragma once

#include <iosfwd>

namespace velmo::console {

struct Streams {
    std::ostream &out;
    std::ostream &err;
    bool outTerminal = false;
    bool errTerminal = false;
    int inFd = 0;  // standard input: what `run -`, `event -` and the shell read
    bool inTerminal = false;
    bool outFailed = false;  // set by FlushOut, which reports the failure once
};

// Flushes `out`; false when the output cannot be written, for example into
// a closed pipe or onto a full disk (said once on err).
bool FlushOut(Streams &io);

}  // namespace velmo::console
