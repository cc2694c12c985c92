// The parameter dictionary as tools read it: its entries in the library's
// order (the long names, then their aliases), the first-match lookup that
// every name of a line or program goes through, and the names nearest to
// one that is not there.
#pragma once

#include <cstdint>

namespace velmo::language {

constexpr int kLongNames = 82;
constexpr int kParamEntries = 2 * kLongNames;  // entry kLongNames + i is the alias of entry i

struct ParamInfo {
    const char *name;
    int16_t address;
    int32_t type;  // a VELMO_TYPE_ code
    bool readOnly;
    bool global;
};

// Entry `index` of the dictionary, 0 to kParamEntries - 1.
ParamInfo ParamAt(int index);

// Index of the first entry whose name equals `name` exactly, or -1.
int FindParam(const char *name);

// Words a value of this type occupies in a frame or a block (1, 2 or 4).
int TypeWords(int32_t type);

// The entries whose names are nearest to `name`: letter case ignored, at
// most two letters changed, added or dropped (fewer for short names), only
// those at the least such distance, in dictionary order, a name spelled
// like an earlier one left out. Stores up to kMaxNearest indices and
// returns how many.
constexpr int kMaxNearest = 3;
int NearestParams(const char *name, int (&indices)[kMaxNearest]);

}  // namespace velmo::language
