#include "bus_commands.h"

namespace velmo::vc {

size_t CommandLength(uint8_t opcode) {
    switch (opcode) {
    case op::kWriteByte: return 4;
    case op::kWriteWord: return 5;
    case op::kReadByte:
    case op::kReadWord:
    case op::kReadDword: return 3;
    case op::kStreamByte: return 2;
    default: return 0;
    }
}

BusCommand ParseCommand(const uint8_t *b) {
    BusCommand c{b[0], 0, 0};
    if (c.opcode == op::kStreamByte) {
        c.value = b[1];
        return c;
    }
    c.address = uint16_t(b[1] | b[2] << 8);
    if (c.opcode == op::kWriteByte) c.value = b[3];
    if (c.opcode == op::kWriteWord) c.value = uint16_t(b[3] | b[4] << 8);
    return c;
}

}  // namespace velmo::vc
