// The controller as its register bus shows it: the bus commands of each USB
// write, the two command channels with their CD and RB FIFOs and WS flags,
// the frame decoder, parameter memory, ROM window, reset register and serial
// flash. Channel 0 executes each accepted frame at once; channel 1 queues
// accepted frames and executes them in turn, a trigger at the head holding
// the queue while the machine says its wait is unmet.
#pragma once

#include "armed.h"
#include "byte_queue.h"
#include "machine.h"
#include "param_memory.h"
#include "serial_flash.h"
#include "word_ring.h"

#include <cstddef>
#include <cstdint>
#include <deque>
#include <vector>

namespace velmo::vc {

// Faults of the bus that tests arm through the control API.
struct BusFaults {
    Armed stuckWs[2];
    Armed stuckCdHalfFull[2];
    Armed rbEmptyNeverSet[2];
    Armed dropReplies;
    Armed corruptChecksum;
};

class BusModel {
public:
    static constexpr size_t kFifoWords = 512;
    static constexpr size_t kHalfFull = 256;

    BusModel() : m_machine(m_memory) { PowerOn(); }
    BusModel(const BusModel &) = delete;
    BusModel &operator=(const BusModel &) = delete;

    // Runs the bus commands of one USB write; the reply bytes of its read
    // commands are appended to `replies`.
    void Execute(const uint8_t *bytes, size_t count, ByteQueue &replies);
    // What the reset register does: FIFOs emptied, parameters to defaults.
    void Reset();
    // One servo tick of device time.
    void Tick();
    // `ticks` servo ticks, with the results of as many Tick()s. Once a tick
    // changed nothing (no word of memory, no frame queued) with the machine
    // settled, the later ones would not either: the clock alone moves on,
    // so a controller left idle for a long time catches up at once.
    void Run(uint64_t ticks);

    ParamMemory &Memory() { return m_memory; }
    Machine &MachineModel() { return m_machine; }
    uint16_t &Rom(int address) { return m_rom[size_t(address) & (kRomWords - 1)]; }
    SerialFlash &Flash() { return m_flash; }
    BusFaults &Faults() { return m_faults; }
    const ProtocolErrors &Errors() const { return m_errors; }

    size_t CdWords(int channel) const { return m_channels[channel & 1].CdWords(); }
    size_t RbWords(int channel) const { return m_channels[channel & 1].rb.size(); }
    void PutRbWords(int channel, const std::vector<uint16_t> &words);

private:
    struct QueuedFrame {
        std::vector<uint16_t> words;
        bool triggered = false;  // the machine was told it reached the head
    };
    struct Channel {
        std::vector<uint16_t> partial;  // words of a frame still coming
        size_t expected = 0;
        std::deque<QueuedFrame> queue;  // channel 1: accepted, not executed
        size_t queuedWords = 0;
        WordRing<kFifoWords> rb;
        bool wsNotSame = false;
        size_t CdWords() const { return queuedWords + partial.size(); }
    };

    void PowerOn();
    void WriteAccess(uint16_t address, uint16_t value);
    uint16_t ReadAccess(uint16_t address);
    uint16_t FifoStatus();
    uint16_t WsStatus();
    // frames.cpp
    void PushWord(int channel, uint16_t word);
    void ExecuteFrame(int channel, const std::vector<uint16_t> &words);
    void Reply(int channel, uint16_t header);
    void PushRb(int channel, uint16_t word);
    void RunQueue();
    void ClearQueue();

    // The frame being checked and executed; swapped with a channel's
    // partial frame, so that both keep their room.
    std::vector<uint16_t> m_frame;
    ParamMemory m_memory;
    Machine m_machine;
    std::vector<uint16_t> m_rom = std::vector<uint16_t>(kRomWords, 0);
    SerialFlash m_flash;
    Channel m_channels[2];
    bool m_romArmed = false;
    uint16_t m_romAddress = 0;
    bool m_runningQueue = false;
    BusFaults m_faults;
    ProtocolErrors m_errors;
};

}  // namespace velmo::vc
