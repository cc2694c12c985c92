// The grammar of the one-line text commands wr, rd, wt and LD: reads a
// whole line into what its export sends, or says why it is refused.
#pragma once

#include "velmo/language/checks.h"
#include "velmo/protocol/frames.h"

#include <cstdint>

namespace velmo {

struct ParsedLine {
    language::LineFacts facts;
    uint64_t value = 0;              // wr: the number, or the &name's address
    uint16_t words[kMaxBlockWords];  // LD: the words of the block
    int wordCount = 0;
};

// The verb a first token names.
language::LineVerb VerbOfToken(const char *token);

// Reads `line` as a line of `verb`; false, with the reason in `why`, when
// the line is refused.
bool ParseLine(language::LineVerb verb, const char *line, ParsedLine &parsed, language::Refusal &why,
               language::ValueCheck values = language::ValueCheck::AsLibrary);

}  // namespace velmo
