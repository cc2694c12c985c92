// One servo tick: the delay timer, then every axis, masters before followers;
// and when a tick can change nothing.
#include "machine.h"
#include "param_addresses.h"

namespace velmo::vc {

void Machine::Tick() {
    m_now += kTickMicros;
    if (m_delayRunning && m_now >= m_delayEnd) {
        m_delayRunning = false;
        m_memory.Set(0, param::kDelay, 1);  // delayout
    }
    for (int axis = 0; axis < ParamMemory::kAxes; ++axis) {
        switch (m_axes[axis].drive) {
        case Drive::Idle:
        case Drive::Gear: continue;
        case Drive::Move: StepMove(axis); break;
        case Drive::Curve: StepCurve(axis); break;
        case Drive::Velocity: StepVelocityDrive(axis); break;
        }
        Publish(axis);
    }
    // Followers read their masters' words, so they move after them.
    for (int axis = 0; axis < ParamMemory::kAxes; ++axis) {
        if (m_axes[axis].drive != Drive::Gear) continue;
        StepGear(axis);
        Publish(axis);
    }
}

bool Machine::Settled() const {
    if (m_delayRunning) return false;
    for (const Axis &a : m_axes)
        if (a.drive != Drive::Idle && a.drive != Drive::Gear) return false;
    return true;
}

}  // namespace velmo::vc
