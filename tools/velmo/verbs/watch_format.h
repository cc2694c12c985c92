// Samples of watch and wait as they are printed.
#pragma once

#include "dictionary_view.h"

#include <string>

namespace velmo::console {

// A value by its parameter's type: decimal, and for unsigned 16-bit words
// (status and flag words) also hex.
std::string FormatSample(const ParamView &param, long long value);

// Seconds with one decimal: "12.3 s".
std::string FormatSeconds(double seconds);

}  // namespace velmo::console
