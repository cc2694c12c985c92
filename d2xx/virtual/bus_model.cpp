// Bus commands, registers and status words of the bus model.
#include "bus_model.h"
#include "bus_commands.h"
#include "velmo/protocol/status.h"

namespace velmo::vc {

void BusModel::PowerOn() {
    m_memory.Clear();
    m_machine.PowerOn();
}

// Drops partial and queued frames, RB words and WS flags along with the ROM selection. ROM
// contents, armed faults and error counts survive.
void BusModel::Reset() {
    for (Channel &c : m_channels) c = Channel{};
    m_romArmed = false;
    PowerOn();
}

void BusModel::Tick() {
    m_machine.Tick();
    // After the machine's tick, so a waiting trigger is judged by the state this tick produced.
    RunQueue();
}

void BusModel::Run(uint64_t ticks) {
    while (ticks > 0) {
        const uint64_t changes = m_memory.Changes();
        const size_t queued = m_channels[1].queue.size();
        Tick();
        --ticks;
        if (m_machine.Settled() && m_memory.Changes() == changes && m_channels[1].queue.size() == queued) {
            m_machine.Pass(ticks);
            return;
        }
    }
}

void BusModel::Execute(const uint8_t *bytes, size_t count, ByteQueue &replies) {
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
        case CMD_WRITE_BYTE:
        case CMD_WRITE_WORD: WriteAccess(c.address, c.value); break;
        case CMD_STREAM_BYTE: m_flash.Shift(uint8_t(c.value)); break;
        case CMD_READ_BYTE: replies.push_back(uint8_t(ReadAccess(c.address))); break;
        case CMD_READ_WORD:
        case CMD_READ_DWORD: {
            // The register answers each 16-bit access in turn.
            for (int k = 0; k < FindBusCommand(c.opcode)->replyBytes / 2; ++k) {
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
    case BUS_FLASH_SELECT:
        if (value & kFlashReleaseByte)
            m_flash.Release();
        else
            m_flash.Select();
        return;
    case BUS_FLASH_DATA: m_flash.Shift(uint8_t(value)); return;
    case BUS_RESET:
        if (uint8_t(value) == kResetValue) Reset();
        return;
    case BUS_CHANNEL0: PushWord(0, value); return;
    case BUS_CHANNEL1: PushWord(1, value); return;
    case BUS_FIFO_STATUS:
        // 0x8000 + address selects a ROM word; 0 starts the IFIFO, which
        // the model has nothing to do for.
        if (value & kRomSelect) {
            // Selects the word for the next BUS_FRAME_STATUS access only: that access, read or
            // write, disarms it again.
            m_romArmed = true;
            m_romAddress = uint16_t(value & kRomAddressMask);
        }
        return;
    case BUS_FRAME_STATUS:
        // Without a selected ROM word this write has no meaning and is counted as an unknown
        // address.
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
    case BUS_FLASH_DATA: return m_flash.Received();
    case BUS_CHANNEL0:
    case BUS_CHANNEL1: {
        auto &rb = m_channels[address == BUS_CHANNEL1 ? 1 : 0].rb;
        if (rb.empty()) {
            ++m_errors.emptyRbRead;
            return 0;
        }
        const uint16_t w = rb.front();
        rb.pop_front();
        return w;
    }
    case BUS_FIFO_STATUS: return FifoStatus();
    case BUS_FRAME_STATUS:
        if (!m_romArmed) return WsStatus();
        m_romArmed = false;
        return Rom(m_romAddress);
    default: ++m_errors.unknownAddress; return 0;
    }
}

uint16_t BusModel::FifoStatus() {
    uint16_t status = 0;
    for (int ch = 0; ch < 2; ++ch) {
        const Channel &c = m_channels[ch];
        const ChannelStatusBits &bits = kChannelStatusBits[ch];
        // Every armed fault counts this read, whatever the FIFOs hold.
        const bool stuckHalfFull = m_faults.stuckCdHalfFull[ch].Take();
        const bool neverEmpty = m_faults.rbEmptyNeverSet[ch].Take();
        // Half full starts at 256 words: 255 leave the bit clear. CD counts queued frames plus the
        // one still arriving.
        if (c.rb.size() >= kHalfFull) status |= bits.rbHalfFull;
        // The fault only hides the empty bit; reading the channel still finds no word.
        if (c.rb.empty() && !neverEmpty) status |= bits.rbEmpty;
        if (c.CdWords() >= kHalfFull || stuckHalfFull) status |= bits.cdHalfFull;
    }
    return status;
}

uint16_t BusModel::WsStatus() {
    uint16_t status = 0;
    for (int ch = 0; ch < 2; ++ch) {
        const bool stuck = m_faults.stuckWs[ch].Take();  // counts this read, whatever the flag
        if (stuck || m_channels[ch].wsNotSame) status |= kChannelStatusBits[ch].wsNotSame;
    }
    return status;
}

void BusModel::PutRbWords(int channel, const std::vector<uint16_t> &words) {
    // The mask maps any channel number to 0 or 1.
    for (uint16_t w : words) PushRb(channel & 1, w);
}

}  // namespace velmo::vc
