// The library's parameter dictionary as the console shows and explains it.
// The names and their order come from the library's own table (the one
// source file, built into the console too, since no export lists names);
// every attribute is asked of the dictionary exports.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace velmo::console {

struct ParamView {
    std::string name;
    std::string alias;
    int address;
    int32_t type;
    bool readOnly;
    bool global;
};

// The long names in dictionary order, each with its alias.
const std::vector<ParamView> &Parameters();

// Every name a line may use, each once: the long names, then the aliases.
std::vector<std::string> AllNames();

// The dictionary entry a name finds (long names win over aliases), or null.
const ParamView *FindParameter(const std::string &name);

// The entry at `offset` entries after `name`'s in the dictionary order,
// aliases following the long names; null past the end.
const ParamView *EntryAfter(const std::string &name, int offset);

// Width in bits of a value of this type (16, 32 or 64), and whether it is
// read as signed.
int TypeBits(int32_t type);
bool TypeSigned(int32_t type);
// "signed 32-bit", "unsigned 16-bit", "16-bit address", "16-bit command/flag".
std::string TypeText(int32_t type);

// The dictionary name closest to `name` (letter case ignored, then at most
// two letters changed, added or dropped); empty when none is close.
std::string NearestName(const std::string &name);

}  // namespace velmo::console
