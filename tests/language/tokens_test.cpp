// Tokenizer positions, number syntax and the decimal reading.
#include "tokens.h"

#include <gtest/gtest.h>

#include <string>

namespace velmo {
namespace {

// Each call returns the position just past its token, and the next call starts there. wr takes
// offsets 2 and 3 and ends at 4; the separators after a token are skipped by the following call.
// At the end of the text the call gives the empty token and returns 15 again.
TEST(NextToken, WalksALineWithMixedSeparators) {
    const char text[] = "  wr\ttgvel\r\n100";
    ASSERT_EQ(sizeof text - 1, 15u);
    TokenBuffer token;
    struct Step {
        const char *token;
        size_t end;
    } steps[] = {{"wr", 4}, {"tgvel", 10}, {"100", 15}, {"", 15}};
    size_t position = 0;
    for (const Step &step : steps) {
        position = NextToken(text, token, position);
        EXPECT_STREQ(token, step.token);
        EXPECT_EQ(position, step.end) << step.token;
    }
}

TEST(NextToken, EmptyOrBlankTextGivesTheEmptyToken) {
    TokenBuffer token = "stale";
    for (const std::string text : {"", "   ", " \t\r\n "}) {
        EXPECT_EQ(NextToken(text.c_str(), token, 0), text.size());
        EXPECT_STREQ(token, "");
    }
}

TEST(NextToken, PunctuationIsPartOfAToken) {
    TokenBuffer token;
    EXPECT_EQ(NextToken("a,b;c d", token, 0), 5u);
    EXPECT_STREQ(token, "a,b;c");
}

// 127 characters make the longest token: after the leading blank it ends at 1 + 127 = 128. One
// character more returns kTokenTooLong in place of a position and leaves the token empty, not cut.
TEST(NextToken, LongestTokenFitsAndOneMoreIsRefused) {
    TokenBuffer token;
    const std::string fits(127, 'x');
    EXPECT_EQ(NextToken((" " + fits + " y").c_str(), token, 0), 128u);
    EXPECT_EQ(std::string(token), fits);

    const std::string tooLong(128, 'x');
    EXPECT_EQ(NextToken((tooLong + " y").c_str(), token, 0), kTokenTooLong);
    EXPECT_STREQ(token, "");
}

TEST(TokenReader, MoreTellsWhetherTextFollows) {
    TokenReader reader("wr tgvel ");
    ASSERT_TRUE(reader.Next());
    EXPECT_TRUE(reader.More());
    ASSERT_TRUE(reader.Next());
    EXPECT_STREQ(reader.token(), "tgvel");
    EXPECT_TRUE(reader.More());  // the trailing blank counts
    // Next succeeds at the end of the text as well, with an empty token, so its result alone does
    // not tell whether a token was there.
    ASSERT_TRUE(reader.Next());
    EXPECT_STREQ(reader.token(), "");
    EXPECT_FALSE(reader.More());
}

// The end of the text has a place too, start 13 and index 3. Unread must take back both start and
// index, or the second Next would report the 0 as a later token.
TEST(TokenReader, KnowsWhereEachTokenBeginsAndCanPutOneBack) {
    TokenReader reader("EV\t 0\n  ADD16");
    struct Step {
        const char *token;
        size_t start;
        int index;
    } steps[] = {{"EV", 0, 0}, {"0", 4, 1}, {"ADD16", 8, 2}, {"", 13, 3}};
    for (const Step &step : steps) {
        ASSERT_TRUE(reader.Next());
        EXPECT_STREQ(reader.token(), step.token);
        EXPECT_EQ(reader.start(), step.start) << step.token;
        EXPECT_EQ(reader.index(), step.index) << step.token;
        if (step.index == 1) {
            reader.Unread();
            ASSERT_TRUE(reader.Next());
            EXPECT_EQ(reader.start(), 4u);
            EXPECT_EQ(reader.index(), 1);
        }
    }
}

// Values that are too large wrap modulo 2^64 and are not refused. A lone minus or a lone h has no
// digits and reads as 0.
TEST(ParseNumber, AcceptedSyntax) {
    struct Case {
        const char *token;
        uint64_t value;
    } cases[] = {
        {"20h", 32},
        {"1h", 1},
        {"ffffh", 65535},
        {"FFFFh", 65535},
        {"FfFfH", 65535},
        {"-1", ~uint64_t{0}},
        {"100", 100},
        {"0", 0},
        {"1Ah", 26},
        {"-", 0},
        {"h", 0},
        {"H", 0},
        {"8000000000000000h", uint64_t{1} << 63},
        {"99999999999999999999", 7766279631452241919u},  // 10^20 - 1 modulo 2^64
        {"-9223372036854775808", uint64_t{1} << 63},
        {"10000000000000000h", 0},  // the 17th digit wraps out
    };
    for (const Case &c : cases) {
        uint64_t value = 12345;
        EXPECT_TRUE(ParseNumber(c.token, value)) << c.token;
        EXPECT_EQ(value, c.value) << c.token;
    }
}

// Only a minus is a sign, and only before decimal digits; letters as digits need the h at the end.
TEST(ParseNumber, RefusedSyntax) {
    for (const char *token : {"", "-10h", "1A", "1.5", "+5", "0x10", "12x", "1 ", "--1", "1-", "gh", "\xff"}) {
        uint64_t value = 7;
        EXPECT_FALSE(ParseNumber(token, value)) << '"' << token << '"';
    }
}

// Narrower than ParseNumber: "-5" and "-" are refused because no sign is allowed, though a lone h
// still counts as a number.
TEST(IsNumberToken, DecimalOrSuffixedHexOnly) {
    for (const char *token : {"1024", "400h", "ffffh", "1Fh", "0", "h", "H", "007"}) {
        EXPECT_TRUE(IsNumberToken(token)) << token;
    }
    for (const char *token : {"-5", "1F", "12.0", "0x10", "", "-", "1hh", "g", "+1"}) {
        EXPECT_FALSE(IsNumberToken(token)) << '"' << token << '"';
    }
}

// Reading stops at the first character that is no digit, so "10h" is 10 and "ffh" is 0. Numbers
// out of range stop at the limits and do not wrap: 4294967297 gives INT32_MAX, not 1.
TEST(ReadDecimal, LeadingDigitsOnly) {
    struct Case {
        const char *token;
        int32_t value;
    } cases[] = {
        {"12", 12},
        {"12x", 12},
        {"10h", 10},
        {"x", 0},
        {"", 0},
        {"-7", -7},
        {"+7", 7},
        {"-", 0},
        {"ffh", 0},
        {"2147483647", 2147483647},
        {"-2147483648", INT32_MIN},
        {"4294967297", INT32_MAX},
        {"99999999999999999999", INT32_MAX},
        {"-99999999999", INT32_MIN},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(ReadDecimal(c.token), c.value) << c.token;
    }
}

}  // namespace
}  // namespace velmo
