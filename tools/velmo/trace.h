// --trace: every USB transfer of a verb, decoded, on standard error.
#pragma once

#include <iosfwd>

namespace velmo::console {

// Traces the transfers made while it lives, when `on`.
class TraceScope {
public:
    TraceScope(bool on, std::ostream &err);
    ~TraceScope();
    TraceScope(const TraceScope &) = delete;
    TraceScope &operator=(const TraceScope &) = delete;

private:
    bool m_on;
};

}  // namespace velmo::console
