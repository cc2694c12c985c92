// Where event programs live in the parameter space. Each area is an enable
// word and 16 instruction slots of six words; a program uses the first 0 to
// 15 slots. The enable word holds 0 while a program loads and its
// instruction count afterwards.
#pragma once

namespace velmo {

struct EventArea {
    int enableWord;
    int firstWord;  // slot k starts at firstWord + 6k
};

// The global program (on axis 0) and the program of each of axes 0 to 3.
inline constexpr EventArea kGlobalEventArea{489, 256};
inline constexpr EventArea kAxisEventArea{89, 160};
constexpr int kMaxEventAxis = 3;

constexpr int kEventSlots = 16;
constexpr int kMaxInstructions = 15;
constexpr int kInstructionWords = 6;

}  // namespace velmo
