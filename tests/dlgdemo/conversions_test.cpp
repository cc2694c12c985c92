// Fixed-point ratios and the number readings of the dialogs.
#include "conversions.h"

#include <QString>

#include <gtest/gtest.h>

#include <cmath>

namespace dlgdemo {

namespace {

// The ratio is a fraction of 2^31 with the remainder dropped: 1/3 gives 715827882.67 and so
// 715827882. Equal operands would need 2^31 itself, one more than int32_t holds, so they give
// 2147483647, and 0/0 follows the same rule.
TEST(GearRatioQ31, WorkedValues) {
    struct Case {
        int32_t a, b, q31;
    };
    const Case cases[] = {
        {1000, 4000, 536870912},
        {-3, 4, -1610612736},
        {1, 3, 715827882},
        {7, -7, -2147483648},
        {0, 500, 0},
        {0, 0, 2147483647},
        {-5, -5, 2147483647},
        {-500, 1000, -1073741824},
        {INT32_MIN, INT32_MIN, 2147483647},
        {-1, 2, -1073741824},
    };
    for (const Case &c : cases) EXPECT_EQ(GearRatioQ31(c.a, c.b), c.q31) << c.a << "/" << c.b;
}

// The leading decimal counts, exponent included, and the text after it is ignored; no number at
// all gives 0. For 0.1 the result is 214748368, not 214748364, because the single-precision value
// nearest 0.1 is what gets multiplied by 2^31.
TEST(ScaleToJog, WorkedValues) {
    struct Case {
        const char *text;
        int32_t value;
    };
    const Case cases[] = {
        {"0.5", 1073741824},
        {"0.25", 536870912},
        {"0.1", 214748368},
        {"1", 2147483647},
        {"-1", -2147483648},
        {"abc", 0},
        {"", 0},
        {"  -0.5xyz", -1073741824},
        {"+0.25", 536870912},
        {"1.00", 2147483647},
        {"5e-1", 1073741824},
        {".5", 1073741824},
        {"0.5e", 1073741824},
        {"-", 0},
        {"1e-400", 0},
    };
    for (const Case &c : cases) {
        const auto value = ScaleToJog(c.text);
        // An ASSERT, because the next line reads the optional, which must hold a value.
        ASSERT_TRUE(value.has_value()) << c.text;
        EXPECT_EQ(*value, c.value) << c.text;
    }
}

// Too large a number gives an empty optional instead of being clamped, and 1e400 counts as such,
// while 1e-400 above counts as 0.
TEST(ScaleToJog, NumbersOutsideMinusOneToOneAreRefused) {
    for (const char *text : {"1.5", "-2", "100", "1e400", "-1.0001"})
        EXPECT_FALSE(ScaleToJog(text).has_value()) << text;
}

// The top value must read as exactly 1.0, although 2147483647 / 2^31 is slightly less in double
// precision.
TEST(JogToScale, WorkedValues) {
    EXPECT_EQ(JogToScale(1073741824), 0.5);
    EXPECT_EQ(JogToScale(2147483647), 1.0);
    EXPECT_EQ(JogToScale(-2147483648), -1.0);
    EXPECT_EQ(JogToScale(1), std::ldexp(1.0, -31));
}

TEST(JogRatioText, PrintsTheRatioAsPercentPointTwoF) {
    struct Case {
        int32_t value;
        const char *text;
    };
    const Case cases[] = {
        {1073741824, "0.50"}, {2147483647, "1.00"},  {-2147483648, "-1.00"},
        {0, "0.00"},          {214748368, "0.10"},    // ScaleToJog("0.1")
        {268435456, "0.12"},  {-268435456, "-0.12"},  // 0.125 exactly: to the even digit
        {1342177280, "0.62"}, {805306368, "0.38"},    // 0.625 and 0.375 exactly
        {2147483646, "1.00"}, {10737418, "0.00"},     // just below 1; just below 0.005
    };
    for (const Case &c : cases) EXPECT_EQ(JogRatioText(c.value), c.text) << c.value;
}

// Reading stops at the first character that cannot continue the number, so a blank after the sign
// gives 0. Values beyond int32_t stop at its limits.
TEST(ParseCellNumber, ReadsTheLeadingDecimal) {
    struct Case {
        const char *text;
        int32_t value;
    };
    const Case cases[] = {
        {" 12abc", 12},
        {"abc", 0},
        {"\t-250", -250},
        {"+7", 7},
        {"1000", 1000},
        {"", 0},
        {"- 5", 0},
        {"12 34", 12},
        {"99999999999", 2147483647},
        {"-99999999999", -2147483648},
    };
    for (const Case &c : cases) EXPECT_EQ(ParseCellNumber(QString::fromUtf8(c.text)), c.value) << c.text;
}

// Unlike in ParseCellNumber, one stray character spoils the whole text, and an overflow gives 0
// instead of the limit; blanks around the number are allowed.
TEST(ParseWholeNumber, AnythingButAWholeNumberIsZero) {
    struct Case {
        const char *text;
        int32_t value;
    };
    const Case cases[] = {
        {"50000", 50000}, {"-5", -5}, {" 40000 ", 40000}, {"", 0}, {"12abc", 0}, {"1.5", 0}, {"99999999999", 0},
    };
    for (const Case &c : cases) EXPECT_EQ(ParseWholeNumber(QString::fromUtf8(c.text)), c.value) << c.text;
}

// Bit 15 carries the negative direction and the lower 15 bits the code: 40000 is 0x9C40, so
// positive gives 0x1C40 = 7232 and negative keeps 0x9C40 = -25536. The pattern 0x8003 yields code
// 3 both as 32771 and as -32765.
TEST(HomeSeq, ActionCodeAndDirection) {
    struct Case {
        int32_t code;
        int16_t positive, negative;
    };
    const Case cases[] = {{3, 3, -32765}, {40000, 7232, -25536}, {-5, 32763, -5}, {0, 0, -32768}};
    for (const Case &c : cases) {
        EXPECT_EQ(HomeSeqValue(c.code, false), c.positive) << c.code;
        EXPECT_EQ(HomeSeqValue(c.code, true), c.negative) << c.code;
    }
    EXPECT_EQ(HomeSeqActionCode(32771), 3);
    EXPECT_EQ(HomeSeqActionCode(-32765), 3);
}

}  // namespace

}  // namespace dlgdemo
