// The d2xx library's side of the control table: the addresses of its own
// control functions, handed to programs built from the same tree.
#include "control_table.h"

#include <cstring>

namespace velmo::control {
namespace {

constexpr Table kTable = {sizeof(Table), VELMO_CONTROL_VERSION,
#define VELMO_CONTROL_ENTRY(ns, result, name, parameters, arguments) &ns::name,
                          VELMO_CONTROL_FUNCTIONS(VELMO_CONTROL_ENTRY)
#undef VELMO_CONTROL_ENTRY
};

}  // namespace
}  // namespace velmo::control

extern "C" const velmo::control::Table *velmo_d2xx_control_table(uint32_t size, const char *version) {
    using velmo::control::kTable;
    if (size != kTable.size || version == nullptr || std::strcmp(version, kTable.version) != 0) return nullptr;
    return &kTable;
}
