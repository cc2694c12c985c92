/*
 * Turns typed text into controller values and back. LeadingNumber does the parsing for both
 * LeadingInt32 and RatioOf, and takes as much of the text as forms a number, so trailing text does
 * no harm. Ratios pass through single precision before they are scaled by 2^31. RatioFits has to
 * be asked before ScaleToJog, which does not check the range itself.
 */
#include "conversions.h"

#include "velmo/protocol/axis_words.h"

#include <QLocale>

#include <cmath>
#include <limits>

namespace formdemo {
namespace {

constexpr double kTwoTo31 = 2147483648.0;
// A ratio of 1 would need 2^31, one more than an int32_t holds, so the largest value stands for it
// in both directions.
constexpr int32_t kJogOne = 2147483647;

bool IsDigit(QChar c) { return c >= u'0' && c <= u'9'; }

}  // namespace

double LeadingNumber(const QString &text) {
    // number -> blanks [sign] digits [. digits] [(e|E|d|D) [sign] digits]
    qsizetype i = 0;
    const qsizetype n = text.size();
    while (i < n && (text[i] == u' ' || text[i] == u'\t')) ++i;
    QString number;
    if (i < n && (text[i] == u'+' || text[i] == u'-')) number += text[i++];
    bool digits = false;
    for (; i < n && IsDigit(text[i]); ++i, digits = true) number += text[i];
    if (i < n && text[i] == u'.') {
        number += text[i++];
        for (; i < n && IsDigit(text[i]); ++i, digits = true) number += text[i];
    }
    if (!digits) return 0.0;
    // The exponent counts only if a digit follows: "1d3" gives 1000, while "2e" gives 2.
    if (i < n && QStringLiteral("eEdD").contains(text[i])) {
        qsizetype j = i + 1;
        QString exponent = QStringLiteral("e");
        if (j < n && (text[j] == u'+' || text[j] == u'-')) exponent += text[j++];
        const qsizetype firstDigit = j;
        for (; j < n && IsDigit(text[j]); ++j) exponent += text[j];
        if (j > firstDigit) number += exponent;
    }
    // The C locale's reading: a point is the decimal separator whatever the
    // user's locale; out of range gives an infinity, which callers refuse.
    return QLocale::c().toDouble(number);
}

std::optional<int32_t> LeadingInt32(const QString &text) {
    const double rounded = std::nearbyint(LeadingNumber(text));  // ties to even
    // Written as a negated range test so that a NaN would be refused along with the infinities.
    if (!(rounded >= std::numeric_limits<int32_t>::min() && rounded <= std::numeric_limits<int32_t>::max()))
        return std::nullopt;
    return static_cast<int32_t>(rounded);
}

int16_t HomeSeqCode(int32_t n, bool negative) {
    // For n = 17 this gives 17, or with the negative search 0x8011, which reads as -32751 once
    // signed.
    const uint32_t bits = negative ? (static_cast<uint32_t>(n) | velmo::kHomeNegative)
                                   : (static_cast<uint32_t>(n) & velmo::kHomeActionMask);
    return static_cast<int16_t>(static_cast<uint16_t>(bits & 0xFFFFu));
}

QString JogToScale(int32_t value) {
    if (value == kJogOne) return QStringLiteral("1");
    // Cuts to two decimals toward zero: 715827882, a third of 2^31, becomes 0.33.
    const double cut = std::trunc(value / kTwoTo31 * 100.0) / 100.0;
    const float ratio = static_cast<float>(cut) + 0.0f;  // + 0 turns -0 into 0
    return QString::number(static_cast<double>(ratio), 'g', 7);
}

float RatioOf(const QString &text) { return static_cast<float>(LeadingNumber(text)); }

bool RatioFits(float ratio) { return ratio >= -1.0f && ratio <= 1.0f; }

QString ScaleToJog(const QString &text) {
    const float ratio = RatioOf(text);
    if (ratio == 1.0f) return QString::number(kJogOne);
    // 0.5 gives 1073741824 and -1 gives -2147483648, which still fits 32 bits.
    const double value = std::nearbyint(static_cast<double>(ratio) * kTwoTo31);
    return QString::number(static_cast<int64_t>(value));
}

}  // namespace formdemo
