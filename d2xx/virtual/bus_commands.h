// The bus commands of the USB byte stream and the controller's bus
// addresses.
#pragma once

#include "velmo_virtual.h"

#include <cstddef>
#include <cstdint>

namespace velmo::vc {

namespace op {
constexpr uint8_t kWriteByte = 100;
constexpr uint8_t kWriteWord = 101;
constexpr uint8_t kReadByte = 68;
constexpr uint8_t kReadWord = 69;
constexpr uint8_t kReadDword = 70;
constexpr uint8_t kStreamByte = 96;
}  // namespace op

namespace bus {
constexpr uint16_t kFlashSelect = 125;
constexpr uint16_t kFlashData = 126;
constexpr uint16_t kReset = 127;
constexpr uint16_t kChannel0 = 128;
constexpr uint16_t kChannel1 = 132;
constexpr uint16_t kFifoStatus = 136;
constexpr uint16_t kFrameStatus = 140;
// The byte that, written to kReset, resets the controller.
constexpr uint8_t kResetValue = 0x5A;
}  // namespace bus

// Bytes of the command that `opcode` starts, operands included; 0 for a
// byte that starts no command.
size_t CommandLength(uint8_t opcode);
// The command at `bytes`, which holds CommandLength(bytes[0]) bytes.
BusCommand ParseCommand(const uint8_t *bytes);

}  // namespace velmo::vc
