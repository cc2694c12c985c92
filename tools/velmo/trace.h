// --trace: every FT_* call of a verb, decoded, on standard error: the
// frames and bus commands of each write, the bytes of each read, and the
// status of every call. The d2xx layer reports the calls of every backend,
// real bridges included; the decoding is the virtual controller's own.
#pragma once

#include <iosfwd>
#include <string>

#include "velmo_d2xx_record.h"

namespace velmo::console {

// Traces the calls made while it lives, when `on`. Scopes may nest (a
// traced shell running a traced verb): the outermost one owns the trace.
// With `stamps` (standard error is a terminal), each call's first line
// tells the seconds since the call before it, or since the trace began.
class TraceScope {
public:
    TraceScope(bool on, std::ostream &err, bool stamps);
    ~TraceScope();
    TraceScope(const TraceScope &) = delete;
    TraceScope &operator=(const TraceScope &) = delete;

private:
    bool m_owner = false;
};

// The lines that trace one call, each ending in a line feed.
std::string TraceLines(const d2xx::Transfer &transfer);

}  // namespace velmo::console
