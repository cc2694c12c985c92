// The words that exist once per controller, whatever axis a frame names.
#include "param_memory.h"
#include "velmo/protocol/event_areas.h"
#include "velmo/protocol/params.h"

#include <array>
#include <cstddef>

namespace velmo::vc {

namespace {

constexpr std::array<bool, ParamMemory::kWords> MakeGlobalWords() {
    std::array<bool, ParamMemory::kWords> global{};
    for (const NamedParam &p : kNamedParams)
        if (p.global)
            for (int w = 0; w < p.words; ++w) global[size_t(p.address + w)] = true;
    // The global event program's slots and its enable word; every other
    // global word belongs to a global parameter of the parameter table.
    for (int w = 0; w < kEventSlots * kInstructionWords; ++w) global[size_t(kGlobalEventArea.firstWord + w)] = true;
    global[size_t(kGlobalEventArea.enableWord)] = true;
    return global;
}

constexpr std::array<bool, ParamMemory::kWords> kGlobalWords = MakeGlobalWords();

}  // namespace

bool ParamMemory::IsGlobal(int address) { return kGlobalWords[size_t(address & (kWords - 1))]; }

}  // namespace velmo::vc
