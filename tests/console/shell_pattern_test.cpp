// Shell patterns of `velmo params`, the same on every system.
#include "shell_pattern.h"

#include <gtest/gtest.h>

namespace velmo::console {
namespace {

TEST(ShellPattern, MatchesAsAShellDoes) {
    const struct {
        const char *pattern;
        const char *text;
        bool matches;
    } cases[] = {
        {"tgpos", "tgpos", true},
        {"tgpos", "tgpo", false},
        {"tgpo", "tgpos", false},  // whole names only
        {"", "", true},
        {"", "a", false},
        {"*", "", true},
        {"*", "curvel", true},
        {"*vel", "curvel", true},
        {"*vel", "velx", false},
        {"tg*", "tgpos", true},
        {"t*p*s", "tgpos", true},
        {"*p*s*", "tgpos", true},
        {"**", "abc", true},
        {"a*b*c", "aXbYbZc", true},
        {"a*b*c", "aXbYbZ", false},
        {"a*bc", "abcbc", true},  // the star takes more after a false start
        {"?", "", false},
        {"??pos", "tgpos", true},
        {"?pos", "tgpos", false},
        {"[ct]*", "tgpos", true},
        {"[ct]*", "pos", false},
        {"[a-d]urvel", "curvel", true},
        {"[a-b]urvel", "curvel", false},
        {"[!a-b]urvel", "curvel", true},
        {"[^c]urvel", "curvel", false},
        {"[]]", "]", true},  // a ] first in a set is one of it
        {"[!]]", "a", true},
        {"[a-]", "-", true},  // a - last stands for itself
        {"[", "[", true},     // a set never closed: the [ stands for itself
        {"[ab", "[ab", true},
        {"\\*", "*", true},
        {"\\*", "a", false},
        {"a\\?", "a?", true},
        {"a\\?", "ab", false},
        {"[\\]]", "]", true},
    };
    for (const auto &c : cases) {
        EXPECT_EQ(MatchesShellPattern(c.pattern, c.text), c.matches) << '"' << c.pattern << "\" on \"" << c.text << '"';
    }
}

}  // namespace
}  // namespace velmo::console
