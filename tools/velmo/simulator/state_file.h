// The simulator's state file: what its controllers keep without power (the
// serial flash and the bridge's EEPROM record), saved when the simulator
// stops and loaded when it starts.
//
// Layout: "VELMOSIM" and a 32-bit version (1), the number of controllers,
// then per controller its 152-byte EEPROM record (the protocol's form) and
// the flash image's byte count followed by the image. Integers are 32-bit
// little-endian.
#pragma once

#include "controllers.h"

#include <string>

namespace velmo::simulator {

// A missing file is a fresh start (true). False with `error` for a file
// that is not a state file; controllers beyond those in the file keep their
// state at power-on, and those beyond the simulator's count are ignored.
bool LoadState(const std::string &path, Controllers &controllers, std::string &error);
// Written to a temporary file beside it first, then renamed over it, so a
// crash while saving leaves the old state whole. Call with no client open.
bool SaveState(const std::string &path, const Controllers &controllers, std::string &error);

}  // namespace velmo::simulator
