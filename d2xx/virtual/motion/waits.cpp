// Triggers: the waits that hold channel 1's queue, and the delay timer.
#include "machine.h"
#include "param_addresses.h"

namespace velmo::vc {

void Machine::Triggered(int, int address) {
    if ((address & (ParamMemory::kWords - 1)) != param::kDelay) return;
    // A trigger on delayus starts the delay; the same word then reads as
    // delayout: 0 while the delay runs, 1 once it has passed.
    uint32_t micros = m_memory.Get32(0, param::kDelay);
    m_delayEnd = m_now + micros;
    m_delayRunning = micros != 0;
    m_memory.Set(0, param::kDelay, micros == 0 ? 1 : 0);
}

bool Machine::Holds(int axis, int address) const {
    uint16_t filter = m_memory.Get(0, param::kWaitfilt);
    uint16_t equal = m_memory.Get(0, param::kWaitequ);
    return (m_memory.Get(axis, address) & filter) != (equal & filter);
}

}  // namespace velmo::vc
