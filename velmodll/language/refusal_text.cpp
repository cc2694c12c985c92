// The reasons of refusals in words, one case per kind.
#include "dictionary.h"
#include "event_tables.h"
#include "velmo/language/refusal.h"

#include <cinttypes>
#include <cstdio>
#include <cstring>

namespace velmo::language {
namespace {

// Appends to a caller's buffer, cutting what does not fit, and counts the
// whole length as snprintf does.
class Text {
public:
    // The buffer is terminated at once, so a caller has a valid string even before the first
    // append. With a size of 0 nothing is ever stored through `out`, and the object only counts.
    Text(char *out, size_t size) : m_out(out), m_size(size) {
        if (m_size > 0) m_out[0] = '\0';
    }
    Text &operator<<(const char *text) {
        for (; *text != '\0'; ++text, ++m_length) {
            // One byte stays reserved for the zero: with a size of 4, "abcd" stores a, b and c,
            // while d is only counted. The zero is written again after each stored character, so
            // the buffer is a complete string at every step.
            if (m_length + 1 < m_size) {
                m_out[m_length] = *text;
                m_out[m_length + 1] = '\0';
            }
        }
        return *this;
    }
    Text &operator<<(int64_t number) {
        // The longest int64_t takes 20 characters, 19 digits and a sign, so the digits and the
        // zero fit in 24 bytes.
        char digits[24];
        std::snprintf(digits, sizeof digits, "%" PRId64, number);
        return *this << static_cast<const char *>(digits);
    }
    Text &operator<<(int number) { return *this << static_cast<int64_t>(number); }
    size_t length() const { return m_length; }

private:
    char *m_out;
    size_t m_size;
    size_t m_length = 0;
};

// The spelling used in messages. LineVerb::None leaves the switch and gives the empty string, so
// the messages that begin with a verb need a real one.
const char *VerbName(LineVerb verb) {
    switch (verb) {
    case LineVerb::Write: return "wr";
    case LineVerb::Read: return "rd";
    case LineVerb::Trigger: return "wt";
    case LineVerb::Load: return "LD";
    case LineVerb::None: break;
    }
    return "";
}

// The range check lets a message be built for a refusal that carries no valid entry; the name then
// reads "?".
const char *EntryName(int entry) { return entry >= 0 && entry < kParamEntries ? kDictionary[entry].name : "?"; }

// The comparisons stop at the first mismatch, so a text shorter than two letters is not read past
// its zero.
bool IsLd(const char *text) {
    return (text[0] == 'l' || text[0] == 'L') && (text[1] == 'd' || text[1] == 'D') && text[2] == '\0';
}

void Quoted(Text &out, const char *text) { out << "'" << text << "'"; }

// One name gives " (did you mean A?)", two give "A or B", three give "A, B or C". The test for the
// first name comes before the test for the last, so a single name still gets the opening words.
// With no names nothing is appended.
void Nearest(Text &out, const Refusal &why) {
    for (int i = 0; i < why.nearestCount; ++i) {
        out << (i == 0 ? " (did you mean " : i + 1 == why.nearestCount ? " or " : ", ") << why.nearest[i];
    }
    if (why.nearestCount > 0) out << "?)";
}

// The case of LD in the wrong capitals must come first: a token such as "ld" would otherwise get
// one of the general messages, which don't say that only the capitals are at fault.
void UnknownVerb(Text &out, const Refusal &why) {
    if (IsLd(why.text) && (why.verb == LineVerb::None || why.verb == LineVerb::Load)) {
        out << "the block load verb is LD, in capitals";
    } else if (why.verb == LineVerb::None) {
        // An empty text means that no token was found, and the message then says so before it
        // lists the verbs.
        out << (why.text[0] == '\0' ? "the line holds no command: " : "") << "not a wr, rd, wt or LD line";
    } else if (why.verb == LineVerb::Load) {
        out << "a block load begins with LD, not ";
        Quoted(out, why.text);
    } else {
        out << "a " << VerbName(why.verb) << " line begins with " << VerbName(why.verb)
            << " (its first two letters, in any case), not ";
        Quoted(out, why.text);
    }
}

// Words the refusal by what the grammar expected where the text ended. Here `valueNumber` counts
// from 1 and means the missing value or operand itself.
void Missing(Text &out, const Refusal &why) {
    const char *name = EntryName(why.entry);
    switch (why.expected) {
    case Expected::Name: out << VerbName(why.verb) << " needs a parameter name"; return;
    case Expected::Value: out << "wr " << name << " needs a value"; return;
    case Expected::Count: out << "LD " << name << " needs a count and values"; return;
    case Expected::LoadValue:
        // The values before the missing one were read, hence the minus one: if the third of 4
        // values is missing, the text says "needs 4 values, got 2".
        out << "LD " << name << " needs " << why.high << " values, got " << why.valueNumber - 1;
        return;
    case Expected::ProgramStart: out << "the program is empty: an event program begins with EV"; return;
    case Expected::Target:
        out << "EV needs a target: an axis 0 to 3, or a word such as G for the global program";
        return;
    case Expected::Instruction:
        out << "the program ends without ENDEV";
        if (why.hint == Hint::TargetIsEndev) {
            out << " (the word after EV is the target, so ENDEV was taken as one: an empty global program is "
                   "EV G ENDEV)";
        }
        return;
    case Expected::Operation: out << "an operation must follow the condition"; return;
    case Expected::ParamOperand: out << "operand " << why.valueNumber << ", a parameter name, is missing"; return;
    case Expected::NumberOperand: out << "operand " << why.valueNumber << ", a number, is missing"; return;
    default: out << "the text ends too early"; return;
    }
}

// For an address operand such as &FOO only the part after & is a parameter name, so the text reads
// "no parameter 'FOO' for &FOO".
void UnknownParameter(Text &out, const Refusal &why) {
    const bool address = why.text[0] == '&';
    out << "no parameter ";
    Quoted(out, address ? why.text + 1 : why.text);
    if (address) out << " for " << why.text;
    Nearest(out, why);
}

// `why.entry` must be a valid index here, because the type is read from the dictionary without the
// check that EntryName makes. The range spans signed and unsigned readings, as in NumberFits: 16
// bits give -32768 to 65535.
void ValueTooWide(Text &out, const Refusal &why) {
    const int bits = 16 * TypeWords(kDictionary[why.entry].type);
    out << EntryName(why.entry) << " is a " << bits << "-bit parameter: " << why.text << " does not fit (";
    // A width of 64 is worded separately because shifting a 64-bit one by 64 places is undefined.
    if (bits == 64) {
        out << "64 bits)";
    } else {
        out << -(int64_t{1} << (bits - 1)) << " to " << (int64_t{1} << bits) - 1 << ")";
    }
}

// Tells three refusals apart: a COPY count outside its limits, a load count below `low`, and
// otherwise a load count that passes the end of the dictionary. In the last case `high` is the
// number of entries left from the named one on.
void OutOfRange(Text &out, const Refusal &why) {
    if (why.expected == Expected::CopyCount) {
        out << "the COPY count is " << why.low << " to " << why.high << ", not ";
        Quoted(out, why.text);
    } else if (why.got < why.low) {
        out << "LD needs a count of at least 1, not ";
        Quoted(out, why.text);
    } else {
        out << "LD " << EntryName(why.entry) << " " << why.got << " runs past the end of the dictionary (" << why.high
            << " entries from " << EntryName(why.entry) << " on)";
    }
}

// ENDEV is mentioned only where an instruction was expected, since there it would have been
// accepted as well. With the hint set, `why.operation` holds the word that was taken as the
// target, not the one refused.
void UnknownOperation(Text &out, const Refusal &why) {
    Quoted(out, why.text);
    out << (why.expected == Expected::Instruction ? " is no operation and not ENDEV" : " is no operation");
    Nearest(out, why);
    if (why.hint == Hint::TargetIsOperation) {
        out << " (" << why.operation
            << " right after EV was taken as the target: a global program needs a target word such as G)";
    }
}

void PrefixNotAllowed(Text &out, const Refusal &why) {
    out << why.operation << " cannot follow a condition; after IF or @ come only";
    // The index of the last prefixable operation is needed before the list is written, so that "
    // and " can go in front of it. Prefixable operations at 1, 4 and 6 come out as "A, B and C";
    // the others are skipped in both passes.
    int last = 0;
    for (int i = 0; i < OperationCount(); ++i) {
        if (OperationAt(i).prefixable) last = i;
    }
    for (int i = 0, listed = 0; i <= last; ++i) {
        if (!OperationAt(i).prefixable) continue;
        out << (listed++ == 0 ? " " : i == last ? " and " : ", ") << OperationAt(i).name;
    }
}

void UnknownCondition(Text &out, const Refusal &why) {
    Quoted(out, why.text);
    out << " names no condition: IF or @ is followed by one of";
    // The list is read from the condition table, so it follows the table when a condition is added
    // there.
    for (int i = 0; i < ConditionCount(); ++i) {
        out << (i == 0 ? " " : ", ") << ConditionAt(i).name;
    }
}

// "instruction 2 (SUB32), operand 1: " before the reason of an instruction.
void StatementContext(Text &out, const Refusal &why) {
    // A missing ENDEV concerns the whole program, so no instruction number is put before it.
    const bool unended = why.kind == RefusalKind::MissingToken && why.expected == Expected::Instruction;
    if (!why.program || why.statement == 0 || unended) return;
    out << "instruction " << why.statement;
    // With a hint, `operation` may name the word taken as the target, so it isn't shown as the
    // name of this instruction.
    if (why.operation[0] != '\0' && why.hint == Hint::None) out << " (" << why.operation << ")";
    // For a missing token the operand number is left out here, because Missing already words it
    // into the reason.
    if (why.valueNumber > 0 && why.kind != RefusalKind::MissingToken) out << ", operand " << why.valueNumber;
    out << ": ";
}

// Writes exactly one reason, without a closing full stop. The switch has no default, so a new kind
// needs its own case or its text stays empty.
void Reason(Text &out, const Refusal &why) {
    switch (why.kind) {
    case RefusalKind::None: out << "nothing was refused"; return;
    // The limit in this text is kTokenBytes - 1 and must change along with it. `length` is the
    // full length of the token, although `text` holds only its beginning.
    case RefusalKind::TokenTooLong: out << "a token holds at most 127 characters, this one " << why.length; return;
    case RefusalKind::UnknownVerb: UnknownVerb(out, why); return;
    case RefusalKind::MissingToken: Missing(out, why); return;
    case RefusalKind::UnknownParameter: UnknownParameter(out, why); return;
    case RefusalKind::ReadOnly:
        out << EntryName(why.entry) << " is read-only";
        if (why.expected == Expected::LoadValue) out << " (value " << why.valueNumber << " of the load)";
        return;
    case RefusalKind::NotANumber:
        Quoted(out, why.text);
        // The two grammars differ: a command line takes a minus sign, a program doesn't, so the
        // advice depends on `why.program`.
        out << (why.program ? " is not a number (write decimal digits, or hex digits with h such as 1Fh; no sign)"
                            : " is not a number (write decimal such as -5, or hex with h such as 1Fh)");
        return;
    case RefusalKind::OutOfRange: OutOfRange(out, why); return;
    case RefusalKind::BadAxis:
        out << (why.program ? "axis programs are for axes " : "axes are ") << why.low << " to " << why.high << ", not ";
        Quoted(out, why.text);
        return;
    case RefusalKind::TooManyWords:
        out << "a block holds at most " << why.high << " words, this one " << why.got;
        return;
    case RefusalKind::ValueTooWide: ValueTooWide(out, why); return;
    case RefusalKind::NotAProgram:
        out << "an event program begins with EV, not ";
        Quoted(out, why.text);
        return;
    case RefusalKind::BadTarget:
        Quoted(out, why.text);
        out << " is no target: digits name an axis program (0 to 3), a word that does not begin with a digit the "
               "global program";
        return;
    case RefusalKind::UnknownCondition: UnknownCondition(out, why); return;
    case RefusalKind::UnknownOperation: UnknownOperation(out, why); return;
    case RefusalKind::TooManyInstructions: out << "a program holds at most " << why.high << " instructions"; return;
    case RefusalKind::PrefixNotAllowed: PrefixNotAllowed(out, why); return;
    }
}

}  // namespace

// The context goes in before the reason, as it ends in a colon. The result is the length of the
// whole text without the zero, so a result of `size` or more means that the text was cut, and a
// call with size 0 measures it.
size_t DescribeRefusal(const Refusal &why, char *out, size_t size) {
    Text text(out, size);
    StatementContext(text, why);
    Reason(text, why);
    return text.length();
}

}  // namespace velmo::language
