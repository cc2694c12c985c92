// The axis words whose values the controller reads bit by bit or value by
// value: `status`, `error`, `profile`, `jog` and `homeseq`.
#pragma once

#include <cstdint>

namespace velmo {

// Bits of `status`.
constexpr uint16_t kStatusMoving = 0x0001;       // the axis's velocity is not 0
constexpr uint16_t kStatusJogging = 0x0002;      // a jog (profile 2) is running
constexpr uint16_t kStatusSearching = 0x0004;    // an origin search is running
constexpr uint16_t kStatusOriginKnown = 0x0008;  // origin found or set (`hmposp` holds it)
constexpr uint16_t kStatusGeared = 0x0010;       // the axis follows a master (profile 3)

// Bits of `error`; they stay set until the host writes the word.
constexpr uint16_t kErrorPositiveSoftLimit = 0x0001;
constexpr uint16_t kErrorNegativeSoftLimit = 0x0002;
constexpr uint16_t kErrorPositiveEnd = 0x0004;
constexpr uint16_t kErrorNegativeEnd = 0x0008;
constexpr uint16_t kErrorOriginNotFound = 0x0010;  // a search ran to a travel end
constexpr uint16_t kErrorEmergencyStop = 0x0020;

// Values of `profile`.
constexpr int kProfilePointToPoint = 1;
constexpr int kProfileJog = 2;
constexpr int kProfileGearing = 3;

// Bits of `jog`: a jog's direction.
constexpr unsigned kJogPositive = 16;
constexpr unsigned kJogNegative = 32;

// `homeseq`: bit 15 searches towards the negative end, bits 14-0 are the
// action code.
constexpr unsigned kHomeNegative = 0x8000;
constexpr unsigned kHomeActionMask = 0x7FFF;

}  // namespace velmo
