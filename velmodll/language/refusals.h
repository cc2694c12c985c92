// Filling in the reason of a refusal where a grammar rule fails: its kind,
// what was expected and the place of the token the reader stopped at.
#pragma once

#include "tokens.h"
#include "velmo/language/refusal.h"

namespace velmo {

using language::Expected;
using language::Refusal;
using language::RefusalKind;

// Places `why` at the token that begins at `offset` of `text` and is token
// number `index`: its length, line, column and (first 127 bytes of) text.
void PlaceRefusal(Refusal &why, const char *text, size_t offset, int index);

// Sets kind and expectation and places `why` at the token `reader` read
// last; returns false, so that a rule reads `return Refuse(...)`.
bool Refuse(Refusal &why, RefusalKind kind, Expected expected, const TokenReader &reader);

// An unknown parameter name at the token read last, with the names nearest
// to `name` (the token, or the part of it after &).
bool RefuseUnknownParameter(Refusal &why, Expected expected, const TokenReader &reader, const char *name);

// Copies a name into a fixed field, cut to fit.
void CopyName(char (&field)[language::kNameBytes], const char *name);

}  // namespace velmo
