// The simulator's state file: what its controllers keep without power (the
// serial flash and the bridge's EEPROM record), saved when the simulator
// stops and loaded when it starts. It is written to a new file of its own
// beside it and renamed over it (platform.h: SaveOver), so a crash while saving leaves
// the old state whole.
//
// Layout: "VELMOSIM" and a 32-bit version (1), the number of controllers,
// then per controller its 152-byte EEPROM record (the protocol's form) and
// the flash image's byte count followed by the image. Integers are 32-bit
// little-endian.
#pragma once

#include "controllers.h"
#include "platform.h"

#include <string>

namespace velmo::simulator {

// The state file of one run, held from the start to the stop.
class StateFile {
public:
    // Before the simulator serves: `path` must be a regular file or not
    // there, and its folder must take a new file (the save at the stop
    // needs one). A missing file is made with the controllers' state at
    // power-on. The file is then locked for the object's life, so that a
    // second simulator on it is refused, and loaded: false with `error` for
    // a file that is not a state file. Controllers beyond those in the file
    // keep their state at power-on; those beyond the simulator's count are
    // ignored.
    bool Open(const std::string &path, Controllers &controllers, std::string &error);
    // Call with no client open, once, at the stop.
    bool Save(const Controllers &controllers, std::string &error);

private:
    std::string m_path;
    FileLock m_lock;
};

}  // namespace velmo::simulator
