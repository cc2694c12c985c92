// The library's reason for a refused line or program, as the console
// prints it: the words, the column, and a caret under the token.
#pragma once

#include "velmo/language/refusal.h"

#include <string>

namespace velmo::console {

// The reason in the library's words.
std::string ReasonText(const language::Refusal &why);

// A line of blanks and a caret that stand under a token on a terminal:
// `before` is what was printed on the line above ahead of the token (tabs
// are kept, so they line up; UTF-8 sequences count as one column), and the
// caret runs along the token's `length` (a missing token: one caret).
std::string CaretLine(const std::string &before, int length);

// The line of `text` that holds byte `offset`, and the part of it before
// that byte: where a program's reason points.
std::string LineAround(const std::string &text, size_t offset, std::string &before);

}  // namespace velmo::console
