// Names close to a misspelt one: the edit distance (letters changed, added
// or dropped) with letter case ignored, over a list of candidate names.
#pragma once

#include "velmo/language/param_names.h"

namespace velmo {

// Candidate `i` of a list, or null past its end.
using CandidateName = const char *(*)(int i);

// The candidates at the least distance from `name`, at most two and less
// than `name`'s length, in list order, each spelling once; stores up to
// kMaxNearest indices and returns how many.
int NearestNames(const char *name, CandidateName candidate, int (&indices)[language::kMaxNearest]);

}  // namespace velmo
