// The bits of `status` and `error` as the tools show them: one letter per
// bit, in this order, with what the letter means (the simulator's table,
// velmo watch and their help texts all read this table).
#pragma once

#include "velmo/protocol/axis_words.h"

#include <cstdint>

namespace velmo {

struct AxisFlag {
    bool error;  // a bit of `error`, else of `status`
    uint16_t bit;
    char letter;
    const char *meaning;
};

inline constexpr AxisFlag kAxisFlags[] = {
    {false, kStatusMoving, 'M', "moving"},
    {false, kStatusJogging, 'J', "jogging"},
    {false, kStatusSearching, 'S', "searching its origin"},
    {false, kStatusOriginKnown, 'O', "origin known"},
    {false, kStatusGeared, 'G', "geared to a master"},
    {true, kErrorPositiveSoftLimit, '+', "positive soft limit reached"},
    {true, kErrorNegativeSoftLimit, '-', "negative soft limit reached"},
    {true, kErrorPositiveEnd, '>', "positive travel end reached"},
    {true, kErrorNegativeEnd, '<', "negative travel end reached"},
    {true, kErrorOriginNotFound, '?', "origin not found"},
    {true, kErrorEmergencyStop, '!', "emergency stop"},
};

}  // namespace velmo
