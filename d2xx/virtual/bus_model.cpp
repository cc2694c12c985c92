// Bus commands, registers and status words of the bus model.
#include "bus_model.h"
#include "bus_commands.h"

namespace velmo::vc {

namespace {

constexpr uint16_t kRomSelect = 0x8000;

// FIFO status bits.
constexpr uint16_t kCh1RbHalfFull = 0x0100;
constexpr uint16_t kCh1RbEmpty = 0x0200;
constexpr uint16_t kCh0RbHalfFull = 0x0400;
constexpr uint16_t kCh0RbEmpty = 0x0800;
constexpr uint16_t kCh1CdHalfFull = 0x1000;
constexpr uint16_t kCh0CdHalfFull = 0x4000;
// WS status bits.
constexpr uint16_t kCh1WsNotSame = 0x0001;
constexpr uint16_t kCh0WsNotSame = 0x0002;

}  // namespace

void BusModel::PowerOn() {
    m_memory.Clear();
    m_machine.PowerOn();
}

void BusModel::Reset() {
    for (Channel &c : m_channels) c = Channel{};
    m_romArmed = false;
    PowerOn();
}

void BusModel::Tick() {
    m_machine.Tick();
    RunQueue();
}

void BusModel::Execute(const uint8_t *bytes, size_t count, std::deque<uint8_t> &replies) {
    size_t i = 0;
    while (i < count) {
        const size_t length = CommandLength(bytes[i]);
        if (length == 0) {
            ++m_errors.unknownOpcode;
            ++i;
            continue;
        }
        if (i + length > count) {
            ++m_errors.truncatedCommand;
            return;
        }
        const BusCommand c = ParseCommand(bytes + i);
        i += length;
        switch (c.opcode) {
        case op::kWriteByte:
        case op::kWriteWord: WriteAccess(c.address, c.value); break;
        case op::kStreamByte: m_flash.Shift(uint8_t(c.value)); break;
        case op::kReadByte: replies.push_back(uint8_t(ReadAccess(c.address))); break;
        case op::kReadWord:
        case op::kReadDword: {
            const int accesses = c.opcode == op::kReadWord ? 1 : 2;
            for (int k = 0; k < accesses; ++k) {
                const uint16_t w = ReadAccess(c.address);
                replies.push_back(uint8_t(w));
                replies.push_back(uint8_t(w >> 8));
            }
            break;
        }
        default: break;
        }
    }
}

void BusModel::WriteAccess(uint16_t address, uint16_t value) {
    switch (address) {
    case bus::kFlashSelect:
        if (value & 1)
            m_flash.Release();
        else
            m_flash.Select();
        return;
    case bus::kFlashData: m_flash.Shift(uint8_t(value)); return;
    case bus::kReset:
        if (uint8_t(value) == bus::kResetValue) Reset();
        return;
    case bus::kChannel0: PushWord(0, value); return;
    case bus::kChannel1: PushWord(1, value); return;
    case bus::kFifoStatus:
        // 0x8000 + address selects a ROM word; 0 starts the IFIFO, which
        // the model has nothing to do for.
        if (value & kRomSelect) {
            m_romArmed = true;
            m_romAddress = uint16_t(value & ~kRomSelect);
        }
        return;
    case bus::kFrameStatus:
        if (!m_romArmed) break;
        m_romArmed = false;
        Rom(m_romAddress) = value;
        return;
    default: break;
    }
    ++m_errors.unknownAddress;
}

uint16_t BusModel::ReadAccess(uint16_t address) {
    switch (address) {
    case bus::kFlashData: return m_flash.Received();
    case bus::kChannel0:
    case bus::kChannel1: {
        std::deque<uint16_t> &rb = m_channels[address == bus::kChannel1 ? 1 : 0].rb;
        if (rb.empty()) {
            ++m_errors.emptyRbRead;
            return 0;
        }
        const uint16_t w = rb.front();
        rb.pop_front();
        return w;
    }
    case bus::kFifoStatus: return FifoStatus();
    case bus::kFrameStatus:
        if (!m_romArmed) return WsStatus();
        m_romArmed = false;
        return Rom(m_romAddress);
    default: ++m_errors.unknownAddress; return 0;
    }
}

uint16_t BusModel::FifoStatus() {
    struct Bits {
        uint16_t rbHalfFull, rbEmpty, cdHalfFull;
    };
    static constexpr Bits kBits[2] = {{kCh0RbHalfFull, kCh0RbEmpty, kCh0CdHalfFull},
                                      {kCh1RbHalfFull, kCh1RbEmpty, kCh1CdHalfFull}};
    uint16_t status = 0;
    for (int ch = 0; ch < 2; ++ch) {
        const Channel &c = m_channels[ch];
        // Every armed fault counts this read, whatever the FIFOs hold.
        const bool stuckHalfFull = m_faults.stuckCdHalfFull[ch].Take();
        const bool neverEmpty = m_faults.rbEmptyNeverSet[ch].Take();
        if (c.rb.size() >= kHalfFull) status |= kBits[ch].rbHalfFull;
        if (c.rb.empty() && !neverEmpty) status |= kBits[ch].rbEmpty;
        if (c.CdWords() >= kHalfFull || stuckHalfFull) status |= kBits[ch].cdHalfFull;
    }
    return status;
}

uint16_t BusModel::WsStatus() {
    const bool stuck0 = m_faults.stuckWs[0].Take();
    const bool stuck1 = m_faults.stuckWs[1].Take();
    uint16_t status = 0;
    if (m_channels[0].wsNotSame || stuck0) status |= kCh0WsNotSame;
    if (m_channels[1].wsNotSame || stuck1) status |= kCh1WsNotSame;
    return status;
}

void BusModel::PutRbWords(int channel, const std::vector<uint16_t> &words) {
    for (uint16_t w : words) PushRb(channel & 1, w);
}

}  // namespace velmo::vc
