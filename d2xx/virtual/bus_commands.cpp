/*
 * Decodes bus commands by their table of shapes. ParseCommand needs an opcode for which
 * CommandLength is not 0.
 */
#include "bus_commands.h"

namespace velmo::vc {

size_t CommandLength(uint8_t opcode) {
    const BusCommandShape *shape = FindBusCommand(opcode);
    return shape == nullptr ? 0 : shape->Bytes();
}

BusCommand ParseCommand(const uint8_t *b) {
    const BusCommandShape &shape = *FindBusCommand(b[0]);
    BusCommand c{b[0], 0, 0};
    const uint8_t *operand = b + 1;
    // Low byte first: operands 0x34 0x12 give address 0x1234.
    if (shape.addressBytes != 0) c.address = uint16_t(operand[0] | operand[1] << 8);
    operand += shape.addressBytes;
    // Little-endian, one byte or a word.
    for (int i = shape.valueBytes; i-- > 0;) c.value = uint16_t(c.value << 8 | operand[i]);
    return c;
}

}  // namespace velmo::vc
