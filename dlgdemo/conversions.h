// conversions.h - fixed-point ratios and the number readings of the dialogs.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

class QString;

namespace dlgdemo {

// a/b as a signed Q31 ratio: equal values give 0x7FFFFFFF, opposite values
// 0x80000000, otherwise a/b in double times 2^31 truncated toward zero,
// low 32 bits. Requires b != 0 unless a == 0 (the run passes |a| <= |b|).
int32_t GearRatioQ31(int32_t a, int32_t b);

// A jog ratio text as a jogscale value: the leading decimal number (blanks
// skipped, optional sign, digits, fraction, exponent; no number reads as 0)
// in single precision; 1 gives 0x7FFFFFFF, -1 gives 0x80000000, otherwise
// the value times 2^31 truncated toward zero. Numbers outside [-1, 1] do not
// fit a jogscale and give nullopt.
std::optional<int32_t> ScaleToJog(std::string_view text);

// A jogscale value as a ratio: 0x7FFFFFFF gives 1.0, any other v gives v * 2^-31.
double JogToScale(int32_t value);
// A jogscale value as the teach dialog shows it: its ratio as "%.2f" prints
// it in any locale (a point before the fraction; a value halfway between two
// texts, such as 0.125, goes to the even last digit).
QString JogRatioText(int32_t value);

// A point-table cell as a position: leading blanks and tabs skipped, an
// optional sign, then decimal digits up to the first other character; no
// digits give 0. Values beyond 32 bits saturate.
int32_t ParseCellNumber(const QString &text);

// A dialog box's text as a whole signed decimal number (surrounding blanks
// allowed); anything else, or a number beyond 32 bits, counts as 0.
int32_t ParseWholeNumber(const QString &text);

// homeseq as the origin dialog writes it: the action code's low 15 bits,
// with bit 15 set for a search in the negative direction (as a signed
// 16-bit number).
int16_t HomeSeqValue(int32_t actionCode, bool negative);
// The action code shown for a homeseq read from the controller.
int32_t HomeSeqActionCode(int32_t homeseq);

}  // namespace dlgdemo
