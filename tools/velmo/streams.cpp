/*
 * Flushes a verb's output, clearing errno first so that an older cause is not named; a stream
 * already in failure is not flushed again.
 */
#include "streams.h"

#include <cerrno>
#include <cstring>
#include <ostream>

namespace velmo::console {

bool FlushOut(Streams &io) {
    if (!io.out.fail()) {
        errno = 0;
        io.out.flush();
    }
    if (!io.out.fail()) return true;
    if (io.outFailed) return false;
    io.outFailed = true;
    io.err << "velmo: cannot write the output" << (errno != 0 ? std::string(": ") + std::strerror(errno) : "") << '\n';
    return false;
}

}  // namespace velmo::console
