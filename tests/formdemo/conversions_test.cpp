// The windows' conversions and their worked values.
#include "conversions.h"
#include "qt_printers.h"

#include <gtest/gtest.h>

#include <clocale>
#include <string>

namespace formdemo {
namespace {

// The fraction of full scale is cut toward zero to two decimals, not rounded: 644245094 lies just
// under 0.3 and shows 0.29, and 21474836 just under 0.01 and shows 0. At the top only 2147483647
// itself shows 1.
TEST(JogToScale, WorkedValues) {
    const struct {
        int32_t value;
        const char *text;
    } cases[] = {
        {1073741824, "0.5"},     {644245094, "0.29"},  {0, "0"},
        {-536870912, "-0.25"},   {2147483647, "1"},    {-1, "0"},
        {-2147483647 - 1, "-1"}, {2147483646, "0.99"}, {21474836, "0"},
        {21474837, "0.01"},
    };
    for (const auto &c : cases) EXPECT_EQ(JogToScale(c.value), QString::fromLatin1(c.text)) << c.value;
}

// The ratio passes through single precision: the float nearest to 0.29 times 2^31 is 622770240,
// where exact arithmetic would give 622770258. 1 gives the largest int32, since 2^31 does not fit,
// while -1 gives -2^31 exactly. Text after the number is ignored, and text without a number counts
// as 0.
TEST(ScaleToJog, WorkedValues) {
    const struct {
        const char *text;
        const char *value;
    } cases[] = {
        {"1", "2147483647"},   {"0.5", "1073741824"},  {"-0.25", "-536870912"}, {"", "0"},
        {"abc", "0"},          {"-1", "-2147483648"},  {"1.0", "2147483647"},   {" 0.5x", "1073741824"},
        {"0.29", "622770240"}, {"5e-1", "1073741824"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(ScaleToJog(QString::fromLatin1(c.text)), QString::fromLatin1(c.value)) << c.text;
}

// Both ends are included. 1e40 is more than a float can hold and must be refused like any other
// ratio out of range.
TEST(RatioFits, OnlyMinusOneToOne) {
    EXPECT_TRUE(RatioFits(RatioOf("1")));
    EXPECT_TRUE(RatioFits(RatioOf("-1")));
    EXPECT_TRUE(RatioFits(RatioOf("0.999")));
    EXPECT_FALSE(RatioFits(RatioOf("1.01")));
    EXPECT_FALSE(RatioFits(RatioOf("-1.5")));
    EXPECT_FALSE(RatioFits(RatioOf("1e40")));  // beyond single precision
}

// Text without a number is 0, but a number that does not fit is nullopt. The range is judged after
// rounding: 2147483647.5 goes to the even 2147483648 and is refused. A "d" marks an exponent as
// "e" does, so "1.5d1" is 15.
TEST(LeadingInt32, RoundsHalvesToEvenAndRefusesOutOfRange) {
    const struct {
        const char *text;
        std::optional<int32_t> value;
    } cases[] = {
        {"2.5", 2},
        {"3.5", 4},
        {"-2.5", -2},
        {"1e3", 1000},
        {"2500", 2500},
        {"", 0},
        {"abc", 0},
        {"  12abc", 12},
        {"+7", 7},
        {"1E2x", 100},
        {"1e", 1},
        {".5", 0},
        {"1.5d1", 15},
        {"2147483647", 2147483647},
        {"-2147483648", -2147483647 - 1},
        {"2147483647.5", std::nullopt},
        {"2147483648", std::nullopt},
        {"-2147483649", std::nullopt},
        {"1e10", std::nullopt},
        {"99999999999999999999", std::nullopt},
    };
    for (const auto &c : cases) EXPECT_EQ(LeadingInt32(QString::fromLatin1(c.text)), c.value) << c.text;
}

// Higher bits of n are dropped: 40000 - 32768 = 7232. The negative direction sets bit 15, which
// makes the int16 negative: 7232 + 32768 - 65536 = -25536.
TEST(HomeSeqCode, LowFifteenBitsWithTheDirectionInBitFifteen) {
    const struct {
        int32_t n;
        int16_t positive, negative;
    } cases[] = {
        {5, 5, -32763}, {40000, 7232, -25536}, {0, 0, -32768}, {32767, 32767, -1}, {-1, 32767, -1},
    };
    for (const auto &c : cases) {
        EXPECT_EQ(HomeSeqCode(c.n, false), c.positive) << c.n;
        EXPECT_EQ(HomeSeqCode(c.n, true), c.negative) << c.n;
    }
}

// The program runs in the user's locale (the toolkit sets it from the
// environment), where the decimal separator may be a comma; the windows'
// numbers are still written with a point.
TEST(LeadingNumber, APointSeparatesTheFractionWhateverTheLocale) {
    // The locale belongs to the whole process, so it is put back at the end. The name is copied
    // because a later setlocale may overwrite the returned text.
    const std::string before = std::setlocale(LC_NUMERIC, nullptr);
    const auto findComma = [] {
        for (const char *name : {"de_DE.UTF-8", "de_DE.utf8", "fr_FR.UTF-8", "ru_RU.UTF-8", "de_DE"})
            if (std::setlocale(LC_NUMERIC, name)) return true;
        return false;
    };
    bool comma = findComma();
#ifdef VELMO_TEST_LOCALES
    if (!comma) {  // the build's own; the library reads LOCPATH at each setlocale
        setenv("LOCPATH", VELMO_TEST_LOCALES, 1);
        comma = findComma();
        unsetenv("LOCPATH");
    }
#endif
    // Skipping before the restore is fine: a setlocale that fails leaves the locale unchanged.
    if (!comma) GTEST_SKIP() << "no locale with a decimal comma is installed";
    ASSERT_EQ(*std::localeconv()->decimal_point, ',');
    EXPECT_EQ(LeadingNumber("0.5"), 0.5);
    EXPECT_EQ(LeadingInt32("3.5"), 4);
    EXPECT_EQ(ScaleToJog("0.5"), "1073741824");
    EXPECT_EQ(LeadingNumber("0,5"), 0.0);  // a comma ends the number
    std::setlocale(LC_NUMERIC, before.c_str());
}

}  // namespace
}  // namespace formdemo
