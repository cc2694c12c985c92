/*
 * Models the flash as a byte-at-a-time instruction decoder. Select starts an instruction, Shift
 * collects its bytes and sets the reply, and Release carries out writes and erases. Both need an
 * earlier write enable and use it up, then leave the chip busy for a number of status reads.
 */
#include "serial_flash.h"

namespace velmo::vc {

void SerialFlash::Select() {
    m_selected = true;
    m_shifted = 0;
    m_instruction = 0;
    m_address = 0;
    m_page.fill(0xFF);
}

void SerialFlash::Release() {
    if (!m_selected) return;
    m_selected = false;
    if (m_shifted == 0 || Busy()) return;
    switch (m_instruction) {
    case FLASH_WRITE_ENABLE: m_writeEnabled = true; break;
    case FLASH_PAGE_PROGRAM:
        // Three address bytes must follow the instruction byte, so fewer than four means no
        // complete address.
        if (!m_writeEnabled || m_shifted < 4) break;
        // Bytes the instruction did not carry stay 0xFF and leave the
        // flash as it was.
        for (uint32_t i = 0; i < kFlashPageBytes; ++i) {
            const uint32_t at = (m_address & ~(kFlashPageBytes - 1)) + i;
            // Programming can only clear bits: 0xF0 programmed with 0x3C leaves 0x30. Only an
            // erase brings ones back.
            Set(at, uint8_t(Get(at) & m_page[i]));
        }
        m_writeEnabled = false;
        m_busyPolls = kFlashPageProgramBusyPolls;
        break;
    case FLASH_CHIP_ERASE:
        if (!m_writeEnabled || m_shifted != 1) break;
        m_bytes.assign(kFlashBytes, 0xFF);
        m_writeEnabled = false;
        m_busyPolls = kFlashChipEraseBusyPolls;
        break;
    default: break;
    }
}

uint8_t SerialFlash::StatusByte() {
    const bool faultBusy = m_busyFault.Take();
    const bool busy = Busy() || faultBusy;
    // Busy time is counted in status reads, not clock time: with 3 left, three reads show busy and
    // the fourth does not.
    if (m_busyPolls > 0) --m_busyPolls;
    return uint8_t((busy ? kFlashWriteInProgress : 0) | (m_writeEnabled ? kFlashWriteEnabled : 0));
}

void SerialFlash::Shift(uint8_t byte) {
    m_received = 0xFF;  // nothing drives the line
    if (!m_selected) return;
    const uint32_t index = m_shifted++;
    if (index == 0) {
        m_instruction = byte;
        return;
    }
    switch (m_instruction) {
    case FLASH_READ_STATUS: m_received = StatusByte(); break;
    case FLASH_READ_SIGNATURE:
        if (index >= 4 && !Busy()) m_received = kFlashSignature;
        break;
    case FLASH_PAGE_PROGRAM:
        if (index <= 3) {
            m_address = (m_address << 8) | byte;
        } else {
            // Index 4 is the first data byte. Data running past the page's end wraps to its start.
            const uint32_t offset = (m_address + (index - 4)) & (kFlashPageBytes - 1);
            m_page[offset] = byte;
        }
        break;
    default: break;
    }
}

}  // namespace velmo::vc
