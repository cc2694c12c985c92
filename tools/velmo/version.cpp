#include "version.h"

namespace velmo::console {

std::string VersionText() {
    return "velmo " VELMO_VERSION
           "\n"
           "The console of the velmodll motion controller library.\n";
}

}  // namespace velmo::console
