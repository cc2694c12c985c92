// The program's side of the control table: each function of the control
// API, of the trace sink and of the device facts, called through the d2xx
// library's table.
#include "control_table.h"

#include <cstdio>
#include <cstdlib>

namespace velmo::control {
namespace {

const Table &LibraryTable() {
    static const Table *const table = [] {
        const Table *found = velmo_d2xx_control_table(sizeof(Table), VELMO_CONTROL_VERSION);
        if (found == nullptr) {
            // Nothing sensible can follow: every call of a test or of
            // `velmo sim` needs the virtual controllers.
            std::fprintf(stderr, "The d2xx library loaded is not version " VELMO_CONTROL_VERSION
                                 " of this program: it offers no control of its virtual controllers.\n");
            std::abort();
        }
        return found;
    }();
    return *table;
}

}  // namespace
}  // namespace velmo::control

// The rows' result types name the control API's types unqualified.
using namespace velmo::vc;
using velmo::d2xx::Listing;

#define VELMO_CONTROL_CALL(ns, result, name, parameters, arguments) \
    result velmo::ns::name parameters { return velmo::control::LibraryTable().name arguments; }
VELMO_CONTROL_FUNCTIONS(VELMO_CONTROL_CALL)
#undef VELMO_CONTROL_CALL
