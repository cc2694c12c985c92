// The language's checks for tools: a text command line or an event program
// read by the same grammar as the exports read it, without a device, with
// the reason for a refusal. A text the exports refuse with 7 before
// sending is refused here, and no other.
#pragma once

#include "velmo/language/refusal.h"

namespace velmo::language {

// The characters between tokens: space, tab, line feed, carriage return.
bool IsSeparator(char c);

// The verb of a line by its first token; None when it names none.
LineVerb LineVerbOf(const char *line);

// ValueCheck::MustFit also refuses a value that does not fit its parameter
// read signed or unsigned (jerk 65536, tgpos 99999999999), which the
// exports accept and cut to the parameter's low bits. It refuses only
// lines the library accepts, so every other reason stays the same.
enum class ValueCheck : uint8_t { AsLibrary, MustFit };

// What an accepted line names.
struct LineFacts {
    LineVerb verb = LineVerb::None;
    int entry = -1;  // the parameter's dictionary entry (LD: the first)
    int axis = 0;
};

// Checks `line` as the export of `verb` would (VELMO_WRParamStr for
// Write ...); true when that export accepts it.
bool CheckLineAs(LineVerb verb, const char *line, LineFacts &facts, Refusal &why,
                 ValueCheck values = ValueCheck::AsLibrary);
// The same for the verb the line names; a line that names none is refused.
bool CheckLine(const char *line, LineFacts &facts, Refusal &why, ValueCheck values = ValueCheck::AsLibrary);

// Checks `program` as VELMO_SetEventStr does: true when it loads whole.
// RefusalKind::PrefixNotAllowed is the one refusal that VELMO_SetEventStr
// makes while loading, after it has disabled the target's program and sent
// the instructions before `why.statement`.
bool CheckEventProgram(const char *program, Refusal &why);

// A number as lines write it: decimal with an optional minus sign, or
// hexadecimal digits with the suffix h or H. Stores the value modulo 2^64
// as the exports keep it.
enum class NumberFit : uint8_t { NotANumber, Fits, TooWide };
// Fits: the exact value fits `bits` bits (16, 32 or 64) read signed or
// unsigned, as -2^(bits-1) to 2^bits - 1; a hex value is never negative.
NumberFit ReadNumber(const char *token, int bits, uint64_t &value);

}  // namespace velmo::language
