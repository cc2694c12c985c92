// `velmo --version`.
#pragma once

#include <string>

namespace velmo::console {

std::string VersionText();

}  // namespace velmo::console
