// The language's checks for tools, over the grammars the exports use.
#include "event_grammar.h"
#include "line_grammar.h"
#include "tokens.h"
#include "velmo/language/checks.h"

namespace velmo::language {

bool IsSeparator(char c) { return velmo::IsSeparator(c); }

LineVerb LineVerbOf(const char *line) {
    TokenReader reader(line);
    return reader.Next() ? VerbOfToken(reader.token()) : LineVerb::None;
}

bool CheckLineAs(LineVerb verb, const char *line, LineFacts &facts, Refusal &why, ValueCheck values) {
    ParsedLine parsed;
    const bool accepted = ParseLine(verb, line, parsed, why, values);
    facts = parsed.facts;
    return accepted;
}

bool CheckLine(const char *line, LineFacts &facts, Refusal &why, ValueCheck values) {
    return CheckLineAs(LineVerbOf(line), line, facts, why, values);
}

bool CheckEventProgram(const char *program, Refusal &why) {
    EventProgram compiled;
    if (!CheckProgram(program, compiled, why)) {
        return false;
    }
    for (int k = 0; k < compiled.count; ++k) {
        if (!compiled.code[k].encodable) {
            PrefixRefusal(program, compiled, k, why);
            return false;
        }
    }
    return true;
}

NumberFit ReadNumber(const char *token, int bits, uint64_t &value) {
    if (!ParseNumber(token, value)) {
        return NumberFit::NotANumber;
    }
    return NumberFits(token, bits) ? NumberFit::Fits : NumberFit::TooWide;
}

}  // namespace velmo::language
