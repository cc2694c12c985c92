/*
 * Records why and where a grammar rule failed. Refuse sets the kind and expectation, then has
 * PlaceRefusal work out the token's place from the reader's text and offset.
 * RefuseUnknownParameter first adds similar names from the dictionary and then ends in Refuse,
 * whose false result the failing rule can pass on.
 */
#include "refusals.h"

#include "dictionary.h"

namespace velmo {

void PlaceRefusal(Refusal &why, const char *text, size_t offset, int index) {
    size_t length = 0;
    while (text[offset + length] != '\0' && !IsSeparator(text[offset + length])) {
        ++length;
    }
    int line = 1;
    size_t lineStart = 0;
    for (size_t i = 0; i < offset; ++i) {
        if (text[i] == '\n' || (text[i] == '\r' && text[i + 1] != '\n')) {
            ++line;
            lineStart = i + 1;
        }
    }
    why.token = index;
    why.offset = static_cast<int>(offset);
    why.length = static_cast<int>(length);
    why.line = line;
    why.column = static_cast<int>(offset - lineStart) + 1;
    size_t copied = 0;
    // Copied from the source text, not from the reader's token, which is empty when the token was
    // too long. `length` keeps the uncut length.
    for (; copied < length && copied + 1 < sizeof why.text; ++copied) {
        why.text[copied] = text[offset + copied];
    }
    why.text[copied] = '\0';
}

bool Refuse(Refusal &why, RefusalKind kind, Expected expected, const TokenReader &reader) {
    why.kind = kind;
    why.expected = expected;
    PlaceRefusal(why, reader.text(), reader.start(), reader.index());
    return false;
}

bool RefuseUnknownParameter(Refusal &why, Expected expected, const TokenReader &reader, const char *name) {
    int nearest[language::kMaxNearest];
    why.nearestCount = language::NearestParams(name, nearest);
    for (int i = 0; i < why.nearestCount; ++i) {
        CopyName(why.nearest[i], kDictionary[nearest[i]].name);
    }
    return Refuse(why, RefusalKind::UnknownParameter, expected, reader);
}

void CopyName(char (&field)[language::kNameBytes], const char *name) {
    size_t i = 0;
    for (; name[i] != '\0' && i + 1 < sizeof field; ++i) {
        field[i] = name[i];
    }
    field[i] = '\0';
}

}  // namespace velmo
