// How the machine reacts to the host's writes.
#include "machine.h"
#include "param_addresses.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace velmo::vc {

// Runs after the words are in memory, since the handlers read their inputs from there. A handler
// runs for each table entry the written range overlaps, so touching only the second word of ratio
// still counts, and a block over follow, gear and ratio couples three times with the same result.
// The result tells the caller whether to empty the queue.
bool Machine::Written(int axis, int address, int words) {
    struct Command {
        int address, words;
        bool (Machine::*handler)(int axis);
    };
    // In address order, which is the order a block write stores its words.
    static constexpr Command kCommands[] = {
        {param::kMov, 1, &Machine::OnMov},         {param::kProfile, 1, &Machine::OnProfile},
        {param::kFollow, 1, &Machine::OnCoupling}, {param::kGear, 1, &Machine::OnCoupling},
        {param::kRatio, 2, &Machine::OnCoupling},  {param::kHome, 1, &Machine::OnHome},
        {param::kSethome, 1, &Machine::OnSethome}, {param::kJog, 1, &Machine::OnJog},
        {param::kEmstop, 1, &Machine::OnEmstop},
    };
    axis &= 7;
    address &= ParamMemory::kWords - 1;
    bool emptyQueue = false;
    for (const Command &c : kCommands)
        if (address < c.address + c.words && c.address < address + words) emptyQueue |= (this->*c.handler)(axis);
    // Readings stay readings: a write over them is undone at once.
    for (int a = 0; a < ParamMemory::kAxes; ++a) Publish(a);
    PutFixedReadings();
    return emptyQueue;
}

// Writing tgpos alone starts nothing; a nonzero write to mov does, even if mov already held that
// value.
bool Machine::OnMov(int axis) {
    if (m_memory.Get(axis, param::kMov) == 0) return false;
    if (m_memory.Get(axis, param::kProfile) != kProfilePointToPoint) return false;
    Axis &a = m_axes[axis];
    a.target = int32_t(m_memory.Get32(axis, param::kTgpos));
    a.drive = Drive::Move;

    // A jerk-limited move from rest follows an S-curve planned at once; any
    // other move is planned tick by tick (trapezoid).
    double jerk = m_memory.Get(axis, param::kJerk);
    // Tick units become per-second units here because SCurve::Plan works in seconds.
    double speed = TickSpeed(axis, param::kMaxvel) * kTicksPerSecond;
    double accel = TickAccel(axis) * kTicksPerSecond * kTicksPerSecond;
    Bounds b = BoundsOf(axis, true);
    // The signed way to go, cut at the bounds: from 100 to a target of 500 with an upper bound of
    // 300 it is 200.
    double length = std::clamp(double(a.target), b.lo, b.hi) - a.p;
    // Plan needs arguments above 0 and starts from rest. With infinite acceleration its peak-speed
    // formula would subtract infinity from infinity.
    if (jerk > 0 && speed > 0 && !std::isinf(accel) && a.v == 0 && std::abs(length) > kSamePosition) {
        a.drive = Drive::Curve;
        // jerk counts in thousands of counts per second³
        a.curve.Plan(std::abs(length), speed, accel, jerk * 1000);
        a.curveStart = a.p;
        a.curveGoal = a.p + length;
        a.curveSign = length > 0 ? 1 : -1;
        a.curveTicks = 0;
    }
    return false;
}

// Only entering or leaving gearing acts here; a move or jog under way keeps its drive when the
// profile changes otherwise.
bool Machine::OnProfile(int axis) {
    if (m_memory.Get(axis, param::kProfile) == kProfileGearing) return OnCoupling(axis);
    Axis &a = m_axes[axis];
    if (a.drive == Drive::Gear) {  // uncoupled: the axis stands where it is
        a.drive = Drive::Idle;
        a.v = 0;
    }
    return false;
}

// Takes both reference positions afresh, so a new ratio applies only to later master motion and
// the follower does not jump. With master at 1000, follower at 300 and a ratio of one half, a
// master at 1100 puts the follower at 350.
bool Machine::OnCoupling(int axis) {
    if (m_memory.Get(axis, param::kProfile) != kProfileGearing) return false;
    Axis &a = m_axes[axis];
    int master = m_memory.Get(axis, param::kFollow);
    int source = m_memory.Get(axis, param::kGear) & (ParamMemory::kWords - 1);
    a.drive = Drive::Gear;
    a.v = 0;
    a.masterRef = master < ParamMemory::kAxes ? int32_t(m_memory.Get32(master, source)) : 0;
    a.followerRef = a.p;
    return false;
}

bool Machine::OnHome(int axis) {
    if (m_memory.Get(axis, param::kHome) == 0) return false;
    if (m_memory.Get(axis, param::kProfile) == kProfileGearing) return false;
    Axis &a = m_axes[axis];
    double s = (m_memory.Get(axis, param::kHomeseq) & kHomeNegative) ? -1 : 1;
    a.drive = Drive::Velocity;
    a.role = Role::Search;
    a.softLimits = false;
    a.vt = s * TickSpeed(axis, param::kLowvel);
    m_memory.Set(axis, param::kStatus, m_memory.Get(axis, param::kStatus) & ~kStatusOriginKnown);
    return false;
}

// The axis does not move; its position is only recorded. Going through int32_t keeps negative
// positions valid: -12.6 is stored as -13 in two's complement.
bool Machine::OnSethome(int axis) {
    if (m_memory.Get(axis, param::kSethome) == 0) return false;
    m_memory.Set32(axis, param::kHmposp, uint32_t(int32_t(std::round(m_axes[axis].p))));
    m_memory.Set(axis, param::kStatus, m_memory.Get(axis, param::kStatus) | kStatusOriginKnown);
    return false;
}

bool Machine::OnJog(int axis) {
    if (m_memory.Get(axis, param::kProfile) != kProfileJog) return false;
    Axis &a = m_axes[axis];
    unsigned jog = m_memory.Get(axis, param::kJog) & (kJogPositive | kJogNegative);
    double dir = jog == kJogPositive ? 1 : jog == kJogNegative ? -1 : 0;
    if (dir == 0) {  // jog 0 (or both directions): come to rest
        if (a.drive != Drive::Idle) {
            a.drive = Drive::Velocity;
            a.role = Role::Stop;
            a.vt = 0;
        }
        return false;
    }
    int32_t jogscale = int32_t(m_memory.Get32(axis, param::kJogscale));
    // The largest value stands for exactly 1, as with the gear ratio. The default 0x40000000 gives
    // 0.5, so a maxvel of 20000 jogs at 10000; a negative scale reverses the direction.
    double scale = jogscale == std::numeric_limits<int32_t>::max() ? 1.0 : jogscale / 2147483648.0;
    a.drive = Drive::Velocity;
    a.role = Role::Jog;
    a.softLimits = true;
    a.vt = dir * TickSpeed(axis, param::kMaxvel) * scale;
    return false;
}

// The word is global, so the axis is ignored and all axes stop, with velocity zeroed at once
// instead of ramped down.
bool Machine::OnEmstop(int) {
    if (m_memory.Get(0, param::kEmstop) == 0) return false;
    for (int axis = 0; axis < ParamMemory::kAxes; ++axis) {
        Axis &a = m_axes[axis];
        if (a.drive != Drive::Gear) a.drive = Drive::Idle;  // followers stay coupled
        a.v = 0;
        RaiseError(axis, kErrorEmergencyStop);
    }
    m_delayRunning = false;
    // The one handler that asks for the queue to be emptied.
    return true;
}

}  // namespace velmo::vc
