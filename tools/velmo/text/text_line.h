// A text command line split as the library splits it: tokens at blank,
// tab, line feed and carriage return, and the verb by its first token.
#pragma once

#include <string>
#include <vector>

namespace velmo::console {

enum class LineVerb { Write, Read, Trigger, Load, Unknown };

// wr, rd and wt by their first two letters in any case; LD exactly.
LineVerb LineVerbOf(const std::string &token);

std::vector<std::string> Tokens(const std::string &line);

// Token i, or empty past the end (the library reads missing tokens as empty).
std::string TokenAt(const std::vector<std::string> &tokens, size_t i);

// A line that holds nothing but separators, or a comment starting with '#'.
bool IsBlankOrComment(const std::string &line);

}  // namespace velmo::console
