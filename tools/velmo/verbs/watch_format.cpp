/*
 * Turns a raw parameter value or a time in seconds into the short text that is printed for it.
 */
#include "watch_format.h"

#include <cstdio>

namespace velmo::console {

std::string FormatSample(const ParamView &param, long long value) {
    char text[48];
    // For example, 9 becomes "9 (0x0009)".
    if (TypeBits(param.type) == 16 && !TypeSigned(param.type)) {
        std::snprintf(text, sizeof text, "%lld (0x%04llX)", value, value);
    } else {
        std::snprintf(text, sizeof text, "%lld", value);
    }
    return text;
}

std::string FormatSeconds(double seconds) {
    char text[32];
    std::snprintf(text, sizeof text, "%.1f s", seconds);
    return text;
}

}  // namespace velmo::console
