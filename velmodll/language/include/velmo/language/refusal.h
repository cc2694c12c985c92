// Why the language refused a line or an event program, and where: filled
// by the parser that refused it, so a tool can say what broke which rule.
// Plain data with fixed-size fields; the library keeps nothing of it.
#pragma once

#include "velmo/language/param_names.h"

#include <cstddef>
#include <cstdint>

namespace velmo::language {

// The verb of a text command line: wr, rd and wt by their first two letters
// in any case, LD exactly.
enum class LineVerb : uint8_t { None, Write, Read, Trigger, Load };

enum class RefusalKind : uint8_t {
    None,                 // nothing was refused
    TokenTooLong,         // a token of more than 127 characters
    UnknownVerb,          // the first token is not the line's verb
    MissingToken,         // the text ends where `expected` must stand
    UnknownParameter,     // no dictionary name; `nearest` lists the closest
    ReadOnly,             // `entry` may not be written
    NotANumber,           // the token breaks the number syntax
    OutOfRange,           // a count or a target outside `low` to `high`
    BadAxis,              // not one digit from `low` to `high`
    TooManyWords,         // a block of `got` words, more than `high`
    ValueTooWide,         // the value does not fit `entry` (CheckLine with ValueCheck::MustFit only)
    NotAProgram,          // the first token is not "EV"
    BadTarget,            // a target that begins with a digit but is not all digits
    UnknownCondition,     // IF or @ followed by no condition name
    UnknownOperation,     // no operation (nor "ENDEV" where an instruction may begin)
    TooManyInstructions,  // a complete instruction after the 15th
    PrefixNotAllowed,     // an operation that may not follow IF or @: refused while the program loads
};

// What the grammar wanted at the refused token.
enum class Expected : uint8_t {
    Nothing,
    Verb,
    Name,           // the parameter name of a line
    Value,          // the value of wr
    Count,          // the count of LD
    LoadValue,      // value `valueNumber` of LD
    Axis,           // the axis of a line
    ProgramStart,   // "EV"
    Target,         // the target after "EV"
    Instruction,    // a prefix, an operation or "ENDEV"
    Operation,      // the operation after a prefix
    ParamOperand,   // operand `valueNumber`: a dictionary name
    NumberOperand,  // operand `valueNumber`: a number without sign
    CopyCount,      // the count of COPY
};

// A hint beside the reason, where a program's target swallowed a word.
enum class Hint : uint8_t {
    None,
    TargetIsEndev,      // "EV ENDEV": ENDEV was read as the target
    TargetIsOperation,  // "EV ADD16 ...": `operation` was read as the target
};

constexpr size_t kRefusalTokenBytes = 128;  // a token's first 127 bytes and a zero
constexpr size_t kNameBytes = 24;

struct Refusal {
    RefusalKind kind = RefusalKind::None;
    Expected expected = Expected::Nothing;
    LineVerb verb = LineVerb::None;  // the line's verb; None for an event program
    bool program = false;            // the text is an event program
    Hint hint = Hint::None;

    // The token the parser stopped at; a missing token is placed where the
    // text ends (length 0).
    int token = 0;   // its index among the text's tokens, 0 first
    int offset = 0;  // byte offset of its first character
    int length = 0;  // its length in bytes
    int line = 1;    // 1 first; a line ends at LF, CR LF or CR
    int column = 1;  // byte column within that line, 1 first
    char text[kRefusalTokenBytes] = {};

    int entry = -1;       // the dictionary entry the reason is about, or -1
    int valueNumber = 0;  // LD: which value; event programs: which operand (1 first)
    int64_t low = 0;      // the range that was missed
    int64_t high = 0;     // (a missing LD value: the count)
    int64_t got = 0;      // the count or the number of words that was read

    int statement = 0;                // event programs: the instruction, 1 first; 0 before any
    char operation[kNameBytes] = {};  // its operation, once read
    int nearestCount = 0;             // names close to a misspelt one
    char nearest[kMaxNearest][kNameBytes] = {};
};

// The reason in words, such as "axes are 0 to 7, not '9'" or, for an event
// program, "instruction 2 (SUB32), operand 1: no parameter 'poz' (did you
// mean pos?)". Writes at most `size` bytes, zero-terminated, into `out`
// (which may be null when `size` is 0) and returns the length of the whole
// text, as snprintf does. The position is not part of the text.
size_t DescribeRefusal(const Refusal &why, char *out, size_t size);

}  // namespace velmo::language
