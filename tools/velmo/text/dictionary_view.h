// The library's parameter dictionary as the console shows it: the names,
// their order and attributes from the language library's interface (no
// export lists the names).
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

// Width in bits of a value of this type (16, 32 or 64), and whether it is
// read as signed.
int TypeBits(int32_t type);
bool TypeSigned(int32_t type);
// "signed 32-bit", "unsigned 16-bit", "16-bit address", "16-bit command/flag".
std::string TypeText(int32_t type);

// The dictionary name closest to `name`, as the library finds it for a
// refusal (letter case ignored, at most two letters changed, added or
// dropped); empty when none is close.
std::string NearestName(const std::string &name);

}  // namespace velmo::console
