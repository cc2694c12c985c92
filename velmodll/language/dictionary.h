// The parameter dictionary: the controller's named parameters as constant
// data, and the first-match lookup every name in the language goes through.
#pragma once

#include "velmo/language/param_names.h"

#include <array>
#include <cstdint>

namespace velmo {

struct ParamEntry {
    char name[24];
    int16_t address;
    int32_t type;
    uint8_t readOnly;
    uint8_t gev;
};

using language::kLongNames;
using language::kParamEntries;

extern const std::array<ParamEntry, kParamEntries> kDictionary;

// Index of the first entry whose name equals `name` exactly, or -1.
int FindParam(const char *name);

// Words a value of this type occupies in a frame or a block (1, 2 or 4).
int TypeWords(int32_t type);
// ACCESS_16, ACCESS_32 or ACCESS_64, as the text commands choose by type.
uint32_t TypeAccess(int32_t type);

}  // namespace velmo
