// The moving part of a virtual controller: axes, their profiles, homing,
// gearing, the servo clock and the waits that hold channel 1's queue.
//
// The bus model (bus_model.h) owns one Machine per controller and calls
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
//    model retries the head of channel 1's queue; Pass() for ticks that
//    would change nothing (Settled()).
// Written() may ask the bus model to empty channel 1's queue (emstop).
//
// The axes' machine settings (origin switch, travel ends, power-on position)
// belong to the Machine and survive PowerOn(); a new Machine has the
// defaults, so AddController and ResetAll build new ones.
//
// Units, defaults and the meaning of every parameter: README.md beside this
// file.
#pragma once

#include "motion/profile.h"
#include "param_memory.h"
#include "velmo_virtual_axes.h"

#include <array>
#include <cstdint>

namespace velmo::vc {

class Machine {
public:
    static constexpr uint32_t kTickMicros = 250;
    static constexpr double kTicksPerSecond = 1e6 / kTickMicros;

    explicit Machine(ParamMemory &memory) : m_memory(memory) {}

    void PowerOn();
    // Returns true when channel 1's queue must be emptied.
    bool Written(int axis, int address, int words);
    void Triggered(int axis, int address);
    bool Holds(int axis, int address) const;
    void Tick();
    // True when no axis drives on its own and no delay runs: a tick then
    // changes something only through the words it reads (gearing), so once
    // a tick changed nothing, the next ones would not either.
    bool Settled() const;
    // The servo clock moves on by `ticks` that would change nothing.
    void Pass(uint64_t ticks) { m_now += ticks * kTickMicros; }

    uint64_t NowMicros() const { return m_now; }

    const AxisSettings &Settings(int axis) const { return m_settings[axis & kMaxAxis]; }
    bool SetSettings(int axis, const AxisSettings &settings);

private:
    enum class Drive { Idle, Move, Curve, Velocity, Gear };
    enum class Role { Jog, Search, Stop };  // of a Velocity drive

    struct Axis {
        Drive drive = Drive::Idle;
        double p = 0;  // commanded position, counts
        double v = 0;  // velocity, counts per tick
        // Move and Curve
        int32_t target = 0;  // `tgpos` as the move started
        SCurve curve;
        double curveStart = 0, curveGoal = 0, curveSign = 1;
        uint64_t curveTicks = 0;
        // Velocity
        Role role = Role::Stop;
        double vt = 0;           // velocity aimed at, counts per tick
        bool softLimits = true;  // false while searching the origin
        // Gear
        int32_t masterRef = 0;   // the master's value when coupled
        double followerRef = 0;  // own position then
    };

    struct Bounds {
        double lo, hi;
        uint16_t loError, hiError;
    };

    // commands.cpp
    bool OnMov(int axis);
    bool OnProfile(int axis);
    bool OnCoupling(int axis);
    bool OnHome(int axis);
    bool OnSethome(int axis);
    bool OnJog(int axis);
    bool OnEmstop(int axis);
    // axis_step.cpp
    void StepMove(int axis);
    void StepCurve(int axis);
    void StepVelocityDrive(int axis);
    void StepGear(int axis);
    Bounds BoundsOf(int axis, bool softLimits) const;
    // Stops an axis that went outward past a bound since `before` (an axis
    // outside may still move inwards): false, with the bound's error raised
    // and the velocity 0, when it had to.
    bool KeepInside(int axis, const Bounds &b, double before);
    void FinishMove(int axis);
    // readings.cpp
    void Publish(int axis);
    void PutFixedReadings();
    void RaiseError(int axis, uint16_t bits);
    double TickSpeed(int axis, int address) const;  // a cps parameter, per tick
    double TickAccel(int axis) const;

    ParamMemory &m_memory;
    uint64_t m_now = 0;
    std::array<Axis, ParamMemory::kAxes> m_axes{};
    std::array<AxisSettings, ParamMemory::kAxes> m_settings{};
    bool m_delayRunning = false;
    uint64_t m_delayEnd = 0;
};

}  // namespace velmo::vc
