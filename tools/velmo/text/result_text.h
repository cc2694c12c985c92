// Result codes as the console prints them: "7 RC_BAD_ARGUMENT (the request
// was refused before anything was sent)".
#pragma once

#include <cstdint>
#include <string>

namespace velmo::console {

std::string ResultText(int32_t code);

}  // namespace velmo::console
