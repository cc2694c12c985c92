// Conversions between the texts of the windows and controller values.
#pragma once

#include <QString>

#include <cstdint>
#include <optional>

namespace formdemo {

// The decimal number at the start of a text (after leading blanks): sign,
// digits, fraction and exponent; 0 when the text does not begin with one.
double LeadingNumber(const QString &text);

// The leading number rounded to the nearest integer, halves to even; empty
// when the result does not fit a signed 32-bit value.
std::optional<int32_t> LeadingInt32(const QString &text);

// The homing code of the origin window: the low 15 bits of n, with bit 15
// set for the negative search, as a signed 16-bit value.
int16_t HomeSeqCode(int32_t n, bool negative);

// jogscale value (ratio × 2^31, 2147483647 for 1) to the ratio's text.
QString JogToScale(int32_t value);

// A ratio as single precision, and whether its jogscale value fits, that is
// whether it lies within -1 to 1.
float RatioOf(const QString &text);
bool RatioFits(float ratio);
// Ratio text to the jogscale value as decimal text; the ratio must fit.
QString ScaleToJog(const QString &text);

}  // namespace formdemo
