// Parameter memory of a virtual controller: 1024 words per axis, with the
// controller-wide (global) words stored once, in axis 0.
#pragma once

#include <cstdint>

namespace velmo::vc {

class ParamMemory {
public:
    static constexpr int kAxes = 8;
    static constexpr int kWords = 1024;

    // Global parameter words and the global event-program words.
    static bool IsGlobal(int address);

    uint16_t Get(int axis, int address) const { return m_words[Slot(axis, address)][address & 1023]; }
    void Set(int axis, int address, uint16_t v) { m_words[Slot(axis, address)][address & 1023] = v; }
    // Two words, low word first.
    uint32_t Get32(int axis, int address) const {
        return Get(axis, address) | (uint32_t(Get(axis, address + 1)) << 16);
    }
    void Set32(int axis, int address, uint32_t v) {
        Set(axis, address, uint16_t(v));
        Set(axis, address + 1, uint16_t(v >> 16));
    }
    void Clear() { *this = ParamMemory{}; }

private:
    static int Slot(int axis, int address) { return IsGlobal(address) ? 0 : (axis & 7); }
    uint16_t m_words[kAxes][kWords] = {};
};

}  // namespace velmo::vc
