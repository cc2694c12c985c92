// Why a text command line is refused, in words: the console's own checks
// made before a line is sent, and the explanation of a line the library
// refused with result 7.
#pragma once

#include <string>

namespace velmo::console {

// A reason the console refuses `line` before the library sees it: a NUL
// byte (the library would read the line only up to it), or a value that
// does not fit its parameter's width (the library would cut its high bits).
// Empty when the line may be sent.
std::string ConsoleRefusal(const std::string &line);

// What breaks the grammar in a line the library refused with 7, such as
// "curvel is read-only" or "no parameter 'tgpoz' (did you mean tgpos?)".
// Empty when no rule explains it.
std::string ExplainRefusal(const std::string &line);

}  // namespace velmo::console
