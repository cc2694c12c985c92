#include "trace.h"

#include <ostream>

namespace velmo::console {

TraceScope::TraceScope(bool on, std::ostream &err) : m_on(on) {
    if (m_on) err << "velmo: --trace: the driver layer of this build keeps no transfer record\n";
}

TraceScope::~TraceScope() = default;

}  // namespace velmo::console
