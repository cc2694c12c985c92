/*
 * Looks a result code up and joins its number, name and meaning; a code without an entry still
 * prints its number.
 */
#include "result_text.h"

#include "velmodll_rc.h"

namespace velmo::console {

std::string ResultText(int32_t code) {
    const ResultCodeInfo *info = FindResultCode(code);
    if (info == nullptr) {
        return std::to_string(code) + " RC_UNKNOWN (a code the library does not define)";
    }
    return std::to_string(code) + " " + info->name + " (" + info->meaning + ")";
}

}  // namespace velmo::console
