/*
 * Converts between the numbers shown in the dialogs and the controller's integer values. Ratios
 * are signed Q31, where 1 would be 2^31 and does not fit an int32, so +1 is stored as 0x7FFFFFFF
 * while -1 is exactly 0x80000000. The functions share no state and report bad input through their
 * result: nullopt for a jog ratio out of range, 0 or the nearest limit for the other readings.
 */
#include "conversions.h"

#include "velmo/protocol/axis_words.h"

#include <QString>

#include <charconv>
#include <cmath>
#include <limits>
#include <string>

namespace dlgdemo {

namespace {

constexpr int32_t kOne = std::numeric_limits<int32_t>::max();
constexpr int32_t kMinusOne = std::numeric_limits<int32_t>::min();

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r'; }

// The longest prefix of `text` (after blanks) that is a decimal number:
// [sign] digits [. digits] [e [sign] digits], at least one digit before the
// exponent. Empty when the text starts with no number.
std::string_view LeadingDecimal(std::string_view text) {
    size_t start = 0;
    while (start < text.size() && IsBlank(text[start])) ++start;
    size_t i = start;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) ++i;
    size_t digits = 0;
    while (i < text.size() && IsDigit(text[i])) ++i, ++digits;
    if (i < text.size() && text[i] == '.') {
        ++i;
        while (i < text.size() && IsDigit(text[i])) ++i, ++digits;
    }
    if (digits == 0) return {};
    // The exponent is scanned with an index of its own, so an incomplete one is simply left out:
    // "1e+x" yields "1".
    if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
        size_t e = i + 1;
        if (e < text.size() && (text[e] == '+' || text[e] == '-')) ++e;
        if (e < text.size() && IsDigit(text[e])) {
            while (e < text.size() && IsDigit(text[e])) ++e;
            i = e;
        }
    }
    return text.substr(start, i - start);
}

}  // namespace

int32_t GearRatioQ31(int32_t a, int32_t b) {
    if (a == b) return kOne;
    // The negation is done in unsigned arithmetic because -b would overflow for the smallest
    // int32.
    if (static_cast<uint32_t>(a) == 0u - static_cast<uint32_t>(b)) return kMinusOne;
    const double q = static_cast<double>(a) / static_cast<double>(b);
    // With b nonzero the quotient is at most 2^31 in magnitude, so the product is at most 2^62 and
    // fits an int64. For 1 and 2 it is 0.5 * 2^31 = 0x40000000.
    const auto scaled = static_cast<int64_t>(std::ldexp(q, 31));
    return static_cast<int32_t>(static_cast<uint32_t>(static_cast<uint64_t>(scaled)));
}

std::optional<int32_t> ScaleToJog(std::string_view text) {
    std::string_view number = LeadingDecimal(text);
    if (number.empty()) return 0;
    if (number.front() == '+')  // from_chars takes no plus sign
        number.remove_prefix(1);
    double value = 0;
    const auto [end, ec] = std::from_chars(number.data(), number.data() + number.size(), value);
    if (ec == std::errc::result_out_of_range) {
        // Beyond double range: a tiny magnitude (negative exponent) is 0,
        // a huge one lies outside [-1, 1].
        const bool tiny = number.find("e-") != number.npos || number.find("E-") != number.npos;
        return tiny ? std::optional<int32_t>(0) : std::nullopt;
    }
    if (ec != std::errc() || end != number.data() + number.size()) return std::nullopt;
    const float single = static_cast<float>(value);
    // Compared after rounding to float, so 0.99999999 has already become 1.0f here and gives
    // 0x7FFFFFFF.
    if (single == 1.0f) return kOne;
    if (single == -1.0f) return kMinusOne;
    if (!(single > -1.0f && single < 1.0f)) return std::nullopt;
    // The largest float below 1 is 1 - 2^-24, which gives 2147483520, so the cast cannot overflow.
    return static_cast<int32_t>(std::ldexp(static_cast<double>(single), 31));
}

// Only +1 needs a case of its own; 0x80000000 scales to exactly -1.
double JogToScale(int32_t value) { return value == kOne ? 1.0 : std::ldexp(static_cast<double>(value), -31); }

QString JogRatioText(int32_t value) {
    char text[32];
    const auto result = std::to_chars(text, text + sizeof text, JogToScale(value), std::chars_format::fixed, 2);
    return QString::fromLatin1(text, result.ptr - text);
}

int32_t ParseCellNumber(const QString &text) {
    int i = 0;
    const int n = static_cast<int>(text.size());
    while (i < n && (text[i] == u' ' || text[i] == u'\t')) ++i;
    bool negative = false;
    if (i < n && (text[i] == u'+' || text[i] == u'-')) negative = text[i++] == u'-';
    int64_t magnitude = 0;
    constexpr int64_t kLimit = int64_t{1} << 31;
    while (i < n && text[i] >= u'0' && text[i] <= u'9') {
        // Clamped at each digit so that a long run of digits cannot overflow the int64. The limit
        // is one above the largest int32, so "-2147483648" is kept, while "2147483648" ends as
        // 2147483647.
        magnitude = std::min(kLimit, magnitude * 10 + (text[i].unicode() - u'0'));
        ++i;
    }
    const int64_t value = negative ? -magnitude : std::min(magnitude, kLimit - 1);
    return static_cast<int32_t>(value);
}

// Takes the whole text or nothing: "12.7" gives 0 here but 12 in ParseCellNumber.
int32_t ParseWholeNumber(const QString &text) {
    bool ok = false;
    const int value = text.trimmed().toInt(&ok, 10);
    return ok ? value : 0;
}

int16_t HomeSeqValue(int32_t actionCode, bool negative) {
    // Code 3 in the negative direction becomes 0x8003, which is -32765 as an int16;
    // HomeSeqActionCode turns that back into 3.
    const auto bits = static_cast<uint16_t>((static_cast<uint32_t>(actionCode) & velmo::kHomeActionMask) |
                                            (negative ? velmo::kHomeNegative : 0u));
    return static_cast<int16_t>(bits);
}

int32_t HomeSeqActionCode(int32_t homeseq) { return homeseq & int32_t(velmo::kHomeActionMask); }

}  // namespace dlgdemo
