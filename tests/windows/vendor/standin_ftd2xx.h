// The state of the stand-in ftd2xx.dll (tests only): the bridges it
// pretends to have, their EEPROMs, the failure it is told to give, and one
// line of text for every call it was given. Plain data, shared with the
// tests through Standin_State().
#pragma once

#include "velmo_d2xx.h"

#include <cstdint>

namespace standin {

struct Bridge {
    char description[64];
    char serial[16];
    DWORD location;
    // The EEPROM, as the vendor's record holds it.
    WORD vendorId, productId;
    char manufacturer[48], manufacturerId[16], eeDescription[64], eeSerial[16];
    WORD maxPower, pnp, selfPowered, remoteWakeup;
    bool blank;  // FT_EE_Read fails with FT_EEPROM_NOT_PROGRAMMED
};

constexpr int kMaxBridges = 4;
constexpr int kMaxCalls = 64;
constexpr int kCallLength = 160;

struct State {
    int bridges;
    Bridge bridge[kMaxBridges];
    FT_STATUS failNext;  // given by the next open or call with a handle, then FT_OK again
    uint8_t reply[64];   // what FT_Read hands back, from the start
    DWORD replyBytes;
    int calls;
    char call[kMaxCalls][kCallLength];
};

// Exported by the stand-in beside the 11 FT_* functions, as Standin_State.
using StateEntry = State *(FT_CALL *)();

}  // namespace standin
