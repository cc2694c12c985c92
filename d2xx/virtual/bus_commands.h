// Parsing the bus commands of the USB byte stream.
#pragma once

#include "velmo/protocol/bus.h"
#include "velmo_virtual.h"

#include <cstddef>
#include <cstdint>

namespace velmo::vc {

// Bytes of the command that `opcode` starts, operands included; 0 for a
// byte that starts no command.
size_t CommandLength(uint8_t opcode);
// The command at `bytes`, which holds CommandLength(bytes[0]) bytes.
BusCommand ParseCommand(const uint8_t *bytes);

}  // namespace velmo::vc
