#include "shell_pattern.h"

namespace velmo::console {
namespace {

// Matches the set at `pattern[at]` (just after its '[') against `c`; moves
// `at` past the closing ']'. False in `complete` when the set is not closed:
// then the '[' stands for itself.
bool InSet(std::string_view pattern, size_t &at, char c, bool &complete) {
    size_t i = at;
    bool negate = false;
    if (i < pattern.size() && (pattern[i] == '!' || pattern[i] == '^')) {
        negate = true;
        ++i;
    }
    bool found = false;
    bool first = true;
    while (i < pattern.size() && (first || pattern[i] != ']')) {
        first = false;
        char low = pattern[i];
        if (low == '\\' && i + 1 < pattern.size()) low = pattern[++i];
        char high = low;
        if (i + 2 < pattern.size() && pattern[i + 1] == '-' && pattern[i + 2] != ']') {
            high = pattern[i + 2];
            if (high == '\\' && i + 3 < pattern.size()) {
                high = pattern[i + 3];
                ++i;
            }
            i += 2;
        }
        if (low <= c && c <= high) found = true;
        ++i;
    }
    complete = i < pattern.size();
    if (complete) at = i + 1;
    return found != negate;
}

}  // namespace

bool MatchesShellPattern(std::string_view pattern, std::string_view text) {
    // Backtracking to the last star is enough: a later star never needs an
    // earlier one to take more.
    size_t p = 0;
    size_t t = 0;
    size_t starP = std::string_view::npos;
    size_t starT = 0;
    while (t < text.size()) {
        bool step = false;
        size_t next = p + 1;
        if (p < pattern.size()) {
            const char c = pattern[p];
            if (c == '*') {
                starP = p++;
                starT = t;
                continue;
            }
            if (c == '?') {
                step = true;
            } else if (c == '[') {
                size_t at = p + 1;
                bool complete = false;
                const bool in = InSet(pattern, at, text[t], complete);
                step = complete ? in : text[t] == '[';
                if (complete) next = at;
            } else if (c == '\\' && p + 1 < pattern.size()) {
                step = pattern[p + 1] == text[t];
                next = p + 2;
            } else {
                step = c == text[t];
            }
        }
        if (step) {
            p = next;
            ++t;
        } else if (starP != std::string_view::npos) {
            p = starP + 1;
            t = ++starT;
        } else {
            return false;
        }
    }
    while (p < pattern.size() && pattern[p] == '*') ++p;
    return p == pattern.size();
}

}  // namespace velmo::console
