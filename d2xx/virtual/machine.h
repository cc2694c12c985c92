// The moving part of a virtual controller: axes, their profiles, homing,
// gearing, the servo clock and the waits that hold channel 1's queue.
//
// The bus model (controller.cpp) owns one Machine per controller and calls
// it at these points:
//  - PowerOn() at creation and at every controller reset, after the
//    parameter memory was cleared: the machine puts in its defaults;
//  - Written() after a frame executed a write (16/32/64-bit or block) of
//    `words` words at axis/address; the machine reacts (mov, jog, home, …);
//  - Triggered() when a trigger frame executes on channel 0, or reaches the
//    head of channel 1's queue for the first time;
//  - Holds() for a trigger frame at the head of channel 1's queue, before it
//    is taken off: true while the wait it stands for is unmet;
//  - Tick() once per servo tick of device time; after each tick the bus
//    model retries the head of channel 1's queue.
// Written() may ask the bus model to empty channel 1's queue (emstop).
#pragma once

#include "param_memory.h"

#include <cstdint>

namespace velmo::vc {

class Machine {
public:
    static constexpr uint32_t kTickMicros = 250;

    explicit Machine(ParamMemory &memory) : m_memory(memory) {}

    void PowerOn();
    // Returns true when channel 1's queue must be emptied.
    bool Written(int axis, int address, int words);
    void Triggered(int axis, int address);
    bool Holds(int axis, int address) const;
    void Tick();

    uint64_t NowMicros() const { return m_now; }

private:
    ParamMemory &m_memory;
    uint64_t m_now = 0;
};

}  // namespace velmo::vc
