/*
 * Splits a command line into tokens and classifies a verb token, without checking the command any
 * further.
 */
#include "text_line.h"

#include <cctype>

namespace velmo::console {
namespace {

constexpr const char *kSeparators = " \t\n\r";

}  // namespace

LineVerb LineVerbOf(const std::string &token) {
    // Tested before the case is folded, so "ld" is Unknown. For the other verbs just the first two
    // letters count: "write" and "WR" are both Write.
    if (token == "LD") return LineVerb::Load;
    if (token.size() < 2) return LineVerb::Unknown;
    const char a = static_cast<char>(std::toupper(static_cast<unsigned char>(token[0])));
    const char b = static_cast<char>(std::toupper(static_cast<unsigned char>(token[1])));
    if (a == 'W' && b == 'R') return LineVerb::Write;
    if (a == 'R' && b == 'D') return LineVerb::Read;
    if (a == 'W' && b == 'T') return LineVerb::Trigger;
    return LineVerb::Unknown;
}

std::vector<std::string> Tokens(const std::string &line) {
    std::vector<std::string> tokens;
    size_t position = 0;
    while ((position = line.find_first_not_of(kSeparators, position)) != std::string::npos) {
        const size_t end = line.find_first_of(kSeparators, position);
        tokens.push_back(line.substr(position, end == std::string::npos ? std::string::npos : end - position));
        // After the last token this may be npos; a search from npos finds nothing, which ends the
        // loop. Runs of separators give no empty tokens.
        position = end;
    }
    return tokens;
}

std::string TokenAt(const std::vector<std::string> &tokens, size_t i) { return i < tokens.size() ? tokens[i] : ""; }

bool IsBlankOrComment(const std::string &line) {
    const size_t first = line.find_first_not_of(kSeparators);
    return first == std::string::npos || line[first] == '#';
}

}  // namespace velmo::console
