#include "dictionary.h"

#include "velmo/protocol/params.h"
#include "velmodll.h"

#include <iterator>

namespace velmo {
namespace {

// One row per parameter: long name, alias, address, type, read-only, global.
// The order is part of the interface: LD walks the entries that follow the
// one it starts at, and the first match makes long names win over aliases.
struct Row {
    const char *name;
    const char *alias;
    int16_t address;
    int32_t type;
    bool readOnly;
    bool gev;
};

#define VELMO_DICTIONARY_ROW(name, alias, address, type, readOnly, global, unit, meaning) \
    {name, alias, address, VELMO_TYPE_##type, readOnly != 0, global != 0},
constexpr Row kRows[] = {VELMO_PARAMETERS(VELMO_DICTIONARY_ROW)};
#undef VELMO_DICTIONARY_ROW
static_assert(std::size(kRows) == kLongNames);

struct TypeWordCount {
    int32_t type;
    int words;
};
#define VELMO_TYPE_WORDS(type, words) {VELMO_TYPE_##type, words},
constexpr TypeWordCount kTypeWords[] = {VELMO_PARAM_TYPES(VELMO_TYPE_WORDS)};
#undef VELMO_TYPE_WORDS

constexpr ParamEntry MakeEntry(const char *name, const Row &row) {
    ParamEntry entry{};
    // Stops at 23 characters so the zeroed last byte stays as terminator. A longer name would be
    // cut and no longer match its full spelling.
    for (int i = 0; name[i] != '\0' && i < 23; ++i) {
        entry.name[i] = name[i];
    }
    entry.address = row.address;
    entry.type = row.type;
    entry.readOnly = row.readOnly ? 1 : 0;
    entry.gev = row.gev ? 1 : 0;
    return entry;
}

constexpr std::array<ParamEntry, kParamEntries> MakeDictionary() {
    std::array<ParamEntry, kParamEntries> table{};
    for (int i = 0; i < kLongNames; ++i) {
        table[i] = MakeEntry(kRows[i].name, kRows[i]);
        // Row 0 fills entries 0 and 82, row 81 fills entries 81 and 163.
        table[kLongNames + i] = MakeEntry(kRows[i].alias, kRows[i]);
    }
    return table;
}

}  // namespace

constinit const std::array<ParamEntry, kParamEntries> kDictionary = MakeDictionary();

int FindParam(const char *name) {
    if (name == nullptr) {
        return -1;
    }
    for (int index = 0; index < kParamEntries; ++index) {
        const auto *entry = reinterpret_cast<const unsigned char *>(kDictionary[index].name);
        const auto *text = reinterpret_cast<const unsigned char *>(name);
        int i = 0;
        // Stops at the first difference or the shared terminator, so a mere prefix fails: "AB"
        // against "ABC" ends with 0 against 'C'.
        while (entry[i] == text[i] && entry[i] != 0) {
            ++i;
        }
        if (entry[i] == text[i]) {
            return index;
        }
    }
    return -1;
}

int TypeWords(int32_t type) {
    for (const TypeWordCount &row : kTypeWords)
        if (row.type == type) return row.words;
    return 1;
}

// Keep in step with TypeWords: 1, 2 and 4 words pair with 16, 32 and 64 bits, other types falling
// back to 16.
uint32_t TypeAccess(int32_t type) {
    switch (type) {
    case VELMO_TYPE_ULONG:
    case VELMO_TYPE_LONG: return ACCESS_32;
    case VELMO_TYPE_DOUBLE: return ACCESS_64;
    default: return ACCESS_16;
    }
}

}  // namespace velmo
