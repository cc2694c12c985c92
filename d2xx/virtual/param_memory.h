// Parameter memory of a virtual controller: 1024 words per axis, with the
// controller-wide (global) words stored once, in axis 0.
#pragma once

#include "velmo/protocol/frames.h"
#include "velmo_virtual.h"

#include <cstdint>

namespace velmo::vc {

class ParamMemory {
public:
    // Every axis and address a frame's header can name.
    static constexpr int kAxes = kMaxAxis + 1;
    static constexpr int kWords = kMaxAddress + 1;

    // Global parameter words and the global event-program words.
    static bool IsGlobal(int address);

    uint16_t Get(int axis, int address) const { return m_words[Slot(axis, address)][address & kMaxAddress]; }
    void Set(int axis, int address, uint16_t v) {
        uint16_t &word = m_words[Slot(axis, address)][address & kMaxAddress];
        if (word == v) return;
        word = v;
        ++m_changes;
    }
    // Two words, low word first.
    uint32_t Get32(int axis, int address) const {
        return Get(axis, address) | (uint32_t(Get(axis, address + 1)) << 16);
    }
    void Set32(int axis, int address, uint32_t v) {
        Set(axis, address, uint16_t(v));
        Set(axis, address + 1, uint16_t(v >> 16));
    }
    void Clear() { *this = ParamMemory{}; }
    // Counts the writes that changed a word, so that a caller sees whether
    // anything changed in between.
    uint64_t Changes() const { return m_changes; }

private:
    static int Slot(int axis, int address) { return IsGlobal(address) ? 0 : (axis & kMaxAxis); }
    uint16_t m_words[kAxes][kWords] = {};
    uint64_t m_changes = 0;
};

// The control API states the same sizes for its callers.
static_assert(ParamMemory::kAxes == kAxes && ParamMemory::kWords == kParamWords);

}  // namespace velmo::vc
