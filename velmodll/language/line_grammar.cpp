#include "line_grammar.h"

#include "dictionary.h"
#include "refusals.h"

#include <cstring>

namespace velmo {
namespace {

using language::LineVerb;
using language::ValueCheck;

struct VerbLetters {
    LineVerb verb;
    char first;
    char second;
};
constexpr VerbLetters kVerbs[] = {
    {LineVerb::Write, 'W', 'R'}, {LineVerb::Read, 'R', 'D'}, {LineVerb::Trigger, 'W', 'T'}};

// A line is read token by token; each rule fills `why` when it fails.
struct LineCursor {
    TokenReader tokens;
    Refusal &why;
    ValueCheck values;
    Refusal wide{};  // the first value too wide for its parameter (ValueCheck::MustFit)

    // Reads the next token; a too long one is refused.
    bool Next() { return tokens.Next() || Refuse(why, RefusalKind::TokenTooLong, Expected::Nothing, tokens); }
    bool Missing(Expected expected) { return Refuse(why, RefusalKind::MissingToken, expected, tokens); }
    // The text ends after the token just read: the next one is missing.
    bool MissingNext(Expected expected) {
        tokens.Next();
        return Missing(expected);
    }
    // Remembers the value just read when it does not fit `entry`.
    void CheckWidth(int entry) {
        if (values == ValueCheck::MustFit && wide.kind == RefusalKind::None &&
            !NumberFits(tokens.token(), 16 * TypeWords(kDictionary[entry].type))) {
            wide = why;
            wide.entry = entry;
            Refuse(wide, RefusalKind::ValueTooWide, why.expected, tokens);
        }
    }
};

// name -> a dictionary name
bool ReadName(LineCursor &line, int &entry) {
    if (!line.Next()) {
        return false;
    }
    if (line.tokens.token()[0] == '\0') {
        return line.Missing(Expected::Name);
    }
    entry = FindParam(line.tokens.token());
    return entry >= 0 || RefuseUnknownParameter(line.why, Expected::Name, line.tokens, line.tokens.token());
}

// axis -> nothing (axis 0) | one decimal digit 0 to 7; later tokens are ignored.
// The digits 8 and 9 do not fit the frame's 3-bit axis field.
bool ReadAxis(LineCursor &line, int &axis) {
    if (!line.Next()) {
        return false;
    }
    const char *token = line.tokens.token();
    if (token[0] == '\0') {
        axis = 0;
        return true;
    }
    if (token[1] == '\0' && token[0] >= '0' && token[0] <= '0' + kMaxAxis) {
        axis = token[0] - '0';
        return true;
    }
    line.why.low = 0;
    line.why.high = kMaxAxis;
    return Refuse(line.why, RefusalKind::BadAxis, Expected::Axis, line.tokens);
}

// value -> number | & name   (the name stands for its address)
bool ReadWriteValue(LineCursor &line, const ParamEntry &entry, int index, uint64_t &value) {
    if (entry.readOnly) {
        line.why.entry = index;
        return Refuse(line.why, RefusalKind::ReadOnly, Expected::Name, line.tokens);
    }
    if (!line.tokens.More()) {
        return line.MissingNext(Expected::Value);
    }
    if (!line.Next()) {
        return false;
    }
    const char *token = line.tokens.token();
    if (token[0] == '\0') {
        return line.Missing(Expected::Value);
    }
    if (token[0] == '&') {
        const int target = FindParam(token + 1);
        if (target < 0) {
            return RefuseUnknownParameter(line.why, Expected::Value, line.tokens, token + 1);
        }
        value = static_cast<uint64_t>(static_cast<int64_t>(kDictionary[target].address));
        return true;
    }
    if (!ParseNumber(token, value)) {
        return Refuse(line.why, RefusalKind::NotANumber, Expected::Value, line.tokens);
    }
    line.why.expected = Expected::Value;
    line.CheckWidth(index);
    return true;
}

// load -> count value{count}, along the dictionary entries from `first`
bool ReadLoad(LineCursor &line, int first, ParsedLine &parsed) {
    Refusal &why = line.why;
    if (!line.tokens.More()) {
        return line.MissingNext(Expected::Count);
    }
    if (!line.Next()) {
        return false;
    }
    if (line.tokens.token()[0] == '\0') {
        return line.Missing(Expected::Count);
    }
    const int32_t count = ReadDecimal(line.tokens.token());
    if (count < 1 || count > kParamEntries - first) {
        why.low = 1;
        why.high = kParamEntries - first;
        why.got = count;
        return Refuse(why, RefusalKind::OutOfRange, Expected::Count, line.tokens);
    }
    // The whole run must fit one block frame before anything is read into it.
    int total = 0;
    for (int k = 0; k < count; ++k) {
        total += TypeWords(kDictionary[first + k].type);
    }
    if (total > kMaxBlockWords) {
        why.high = kMaxBlockWords;
        why.got = total;
        return Refuse(why, RefusalKind::TooManyWords, Expected::Count, line.tokens);
    }
    why.got = 0;
    why.high = count;
    for (int k = 0; k < count; ++k) {
        const int index = first + k;
        const ParamEntry &entry = kDictionary[index];
        why.valueNumber = k + 1;
        if (!line.tokens.More()) {
            return line.MissingNext(Expected::LoadValue);
        }
        if (!line.Next()) {
            return false;
        }
        if (entry.readOnly) {
            why.entry = index;
            return Refuse(why, RefusalKind::ReadOnly, Expected::LoadValue, line.tokens);
        }
        const char *token = line.tokens.token();
        uint64_t value = 0;
        if (token[0] == '\0') {
            return line.Missing(Expected::LoadValue);
        }
        if (!ParseNumber(token, value)) {
            return Refuse(why, RefusalKind::NotANumber, Expected::LoadValue, line.tokens);
        }
        why.expected = Expected::LoadValue;
        line.CheckWidth(index);
        why.got = k + 1;
        for (int w = 0; w < TypeWords(entry.type); ++w) {
            parsed.words[parsed.wordCount++] = static_cast<uint16_t>(value >> (16 * w));
        }
    }
    why.valueNumber = 0;
    why.high = 0;
    return true;
}

}  // namespace

LineVerb VerbOfToken(const char *token) {
    if (std::strcmp(token, "LD") == 0) {
        return LineVerb::Load;
    }
    // verb -> two letters, either case, then anything (wr, WR, write ...)
    for (const VerbLetters &row : kVerbs) {
        if (AsciiUpper(token[0]) == row.first && AsciiUpper(token[1]) == row.second) {
            return row.verb;
        }
    }
    return LineVerb::None;
}

// line -> wr name value [axis] | rd name [axis] | wt name [axis]
//       | LD name count value{count} [axis]
bool ParseLine(LineVerb verb, const char *line, ParsedLine &parsed, Refusal &why, ValueCheck values) {
    why = Refusal{};
    why.verb = verb;
    parsed.facts = {verb, -1, 0};
    parsed.wordCount = 0;
    LineCursor reader{TokenReader(line), why, values};
    if (!reader.Next()) {
        return false;
    }
    if (verb == LineVerb::None || VerbOfToken(reader.tokens.token()) != verb) {
        return Refuse(why, RefusalKind::UnknownVerb, Expected::Verb, reader.tokens);
    }
    // A verb alone is refused even before its name is looked at.
    if (!reader.tokens.More()) {
        return reader.MissingNext(Expected::Name);
    }
    int &entry = parsed.facts.entry;
    if (!ReadName(reader, entry)) {
        return false;
    }
    why.entry = entry;
    bool read = true;
    if (verb == LineVerb::Write) {
        read = ReadWriteValue(reader, kDictionary[entry], entry, parsed.value);
    } else if (verb == LineVerb::Load) {
        read = ReadLoad(reader, entry, parsed);
    }
    if (!read || !ReadAxis(reader, parsed.facts.axis)) {
        return false;
    }
    if (reader.wide.kind != RefusalKind::None) {
        why = reader.wide;
        return false;
    }
    why = Refusal{};
    return true;
}

}  // namespace velmo
