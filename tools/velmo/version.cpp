/*
 * Joins the version macro into the text as adjacent string literals, so it is fixed at compile
 * time.
 */
#include "version.h"

#include "velmodll_version.h"

namespace velmo::console {

std::string VersionText() {
    return "velmo " VELMODLL_VERSION_STRING
           "\n"
           "The console of the velmodll motion controller library, built with velmodll " VELMODLL_VERSION_STRING ".\n";
}

}  // namespace velmo::console
