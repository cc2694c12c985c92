// A Machine over its own parameter memory, driven the way the bus model
// drives it: write the words, report the write, tick the clock.
#pragma once

#include "machine.h"
#include "motion/param_addresses.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace velmo::vc::test {

namespace p = velmo::vc::param;

class MachineTest : public ::testing::Test {
protected:
    static constexpr int kTicksPerSecond = 4000;

    void SetUp() override { machine.PowerOn(); }

    bool Write16(int axis, int address, uint16_t value) {
        memory.Set(axis, address, value);
        return machine.Written(axis, address, 1);
    }
    bool Write32(int axis, int address, int32_t value) {
        memory.Set32(axis, address, uint32_t(value));
        return machine.Written(axis, address, 2);
    }
    int32_t Read32(int axis, int address) const { return int32_t(memory.Get32(axis, address)); }
    uint16_t Read16(int axis, int address) const { return memory.Get(axis, address); }

    int32_t Pos(int axis) const { return Read32(axis, p::kPos); }
    int32_t Curvel(int axis) const { return Read32(axis, p::kCurvel); }
    bool Finished(int axis) const { return Read16(axis, p::kProffin) == 0xFFFF; }

    void Ticks(int n) {
        for (int i = 0; i < n; ++i) machine.Tick();
    }

    // What an axis showed at each tick of a motion.
    struct Trace {
        std::vector<int32_t> pos, curvel;
        int ticks = 0;  // until proffin read all ones
        bool finished = false;
    };
    Trace RunUntilFinished(int axis, int maxTicks) {
        Trace t;
        t.pos.push_back(Pos(axis));
        t.curvel.push_back(Curvel(axis));
        while (t.ticks < maxTicks && !Finished(axis)) {
            machine.Tick();
            ++t.ticks;
            t.pos.push_back(Pos(axis));
            t.curvel.push_back(Curvel(axis));
        }
        t.finished = Finished(axis);
        return t;
    }

    void MoveTo(int axis, int32_t target) {
        Write32(axis, p::kTgpos, target);
        Write16(axis, p::kMov, 0xFFFF);
    }

    ParamMemory memory;
    Machine machine{memory};
};

}  // namespace velmo::vc::test
