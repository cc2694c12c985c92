// A 25-series serial flash as it looks through the chip-select and data
// registers: Write Enable, Page Program, Read Status, signature read and
// Chip Erase. Instructions act when the chip is released, as on the chip;
// while it is busy only Read Status is obeyed.
#pragma once

#include "armed.h"
#include "velmo/protocol/flash.h"

#include <array>
#include <cstdint>
#include <vector>

namespace velmo::vc {

class SerialFlash {
public:
    SerialFlash() : m_bytes(kFlashBytes, 0xFF) {}

    void Select();
    void Release();
    // Shifts one byte out to the chip; what came back is Received().
    void Shift(uint8_t byte);
    uint8_t Received() const { return m_received; }

    uint8_t Get(uint32_t address) const { return m_bytes[address & (kFlashBytes - 1)]; }
    void Set(uint32_t address, uint8_t value) { m_bytes[address & (kFlashBytes - 1)] = value; }
    void ArmBusy(int polls) { m_busyFault.Arm(polls); }

private:
    uint8_t StatusByte();
    bool Busy() const { return m_busyPolls > 0; }

    std::vector<uint8_t> m_bytes;
    bool m_selected = false;
    uint32_t m_shifted = 0;  // bytes of the current instruction so far
    uint8_t m_instruction = 0;
    uint32_t m_address = 0;
    std::array<uint8_t, kFlashPageBytes> m_page{};  // data of a page program
    bool m_writeEnabled = false;
    int m_busyPolls = 0;  // status reads left showing write in progress
    Armed m_busyFault;
    uint8_t m_received = 0xFF;
};

}  // namespace velmo::vc
