// Shell patterns, as `velmo params` matches names with them: * any run of
// characters, ? any one, [abc], [a-z] and [!a-z] (or [^a-z]) one of a set
// or not of it, and \ taking the next character as it is. The same on
// every system.
#pragma once

#include <string_view>

namespace velmo::console {

bool MatchesShellPattern(std::string_view pattern, std::string_view text);

}  // namespace velmo::console
