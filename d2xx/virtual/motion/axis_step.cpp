// One tick of an axis under its own profile: point to point (trapezoid or
// S-curve) and the velocity drives (jog, origin search, stop).
#include "machine.h"
#include "param_addresses.h"

#include <algorithm>
#include <cmath>

namespace velmo::vc {

Machine::Bounds Machine::BoundsOf(int axis, bool softLimits) const {
    const AxisSettings &s = m_settings[axis];
    Bounds b{double(s.negativeEnd), double(s.positiveEnd), kErrorNegativeEnd, kErrorPositiveEnd};
    if (softLimits) {
        int32_t upper = int32_t(m_memory.Get32(axis, param::kPsoftlim));
        int32_t lower = int32_t(m_memory.Get32(axis, param::kNsoftlim));
        if (upper > lower) {  // soft limits are active only this way round
            if (upper < b.hi) b = {b.lo, double(upper), b.loError, kErrorPositiveSoftLimit};
            if (lower > b.lo) b = {double(lower), b.hi, kErrorNegativeSoftLimit, b.hiError};
        }
    }
    if (b.lo > b.hi)  // soft limits wholly beyond a travel end: pinned at that end
        b.lo = b.hi = std::clamp(b.lo, double(s.negativeEnd), double(s.positiveEnd));
    return b;
}

bool Machine::KeepInside(int axis, const Bounds &b, double before) {
    Axis &a = m_axes[axis];
    if (a.p > b.hi && a.p - b.hi < kSamePosition) a.p = b.hi;  // rounding, not motion
    if (a.p < b.lo && b.lo - a.p < kSamePosition) a.p = b.lo;
    if (a.p > b.hi && a.p > before) {
        RaiseError(axis, b.hiError);
        a.p = std::max(b.hi, before);
    } else if (a.p < b.lo && a.p < before) {
        RaiseError(axis, b.loError);
        a.p = std::min(b.lo, before);
    } else {
        return true;
    }
    a.v = 0;
    return false;
}

void Machine::FinishMove(int axis) {
    Axis &a = m_axes[axis];
    a.v = 0;
    a.drive = Drive::Idle;
    Bounds b = BoundsOf(axis, true);
    if (a.target > b.hi) RaiseError(axis, b.hiError);
    if (a.target < b.lo) RaiseError(axis, b.loError);
}

void Machine::StepMove(int axis) {
    Axis &a = m_axes[axis];
    Bounds b = BoundsOf(axis, true);
    double goal = std::clamp(double(a.target), b.lo, b.hi);
    double d = goal - a.p;
    if (std::abs(d) < kSamePosition) d = 0;
    double s = d > 0 ? 1 : d < 0 ? -1 : (a.v >= 0 ? 1 : -1);
    double w = s * StepAlong(s * a.v, TickSpeed(axis, param::kMaxvel), TickAccel(axis), std::abs(d));
    if (d == 0 && w == 0) {
        a.p = goal;
        FinishMove(axis);
        return;
    }
    double before = a.p;
    a.p += w;
    a.v = w;
    if (!KeepInside(axis, b, before)) a.drive = Drive::Idle;
}

void Machine::StepCurve(int axis) {
    Axis &a = m_axes[axis];
    double t = double(++a.curveTicks) / kTicksPerSecond;
    if (t >= a.curve.Duration()) {
        a.p = a.curveGoal;
        FinishMove(axis);
        return;
    }
    double distance = 0, speed = 0;
    a.curve.At(t, distance, speed);
    double before = a.p;
    a.p = a.curveStart + a.curveSign * distance;
    a.v = a.curveSign * speed / kTicksPerSecond;
    if (!KeepInside(axis, BoundsOf(axis, true), before)) a.drive = Drive::Idle;
}

void Machine::StepVelocityDrive(int axis) {
    Axis &a = m_axes[axis];
    Bounds b = BoundsOf(axis, a.softLimits);
    double roomUp = b.hi - a.p, roomDown = a.p - b.lo;
    if (roomUp < kSamePosition) roomUp = 0;
    if (roomDown < kSamePosition) roomDown = 0;
    double w = StepVelocity(a.v, a.vt, TickAccel(axis), roomUp, roomDown);
    double before = a.p;
    a.p += w;
    a.v = w;
    bool searching = a.role == Role::Search;
    if (!KeepInside(axis, b, before)) {
        if (searching) RaiseError(axis, kErrorOriginNotFound);
        a.drive = Drive::Idle;
        return;
    }
    if (searching) {
        // The switch is found where the axis reaches or passes it going the
        // search's way; the axis then comes to rest beyond it.
        double s = a.vt > 0 ? 1 : -1;
        double origin = m_settings[axis].originSwitch;
        if (s * (before - origin) <= 0 && s * (a.p - origin) >= 0) {
            m_memory.Set32(axis, param::kHmposp, uint32_t(m_settings[axis].originSwitch));
            m_memory.Set(axis, param::kStatus, m_memory.Get(axis, param::kStatus) | kStatusOriginKnown);
            a.role = Role::Stop;
            a.vt = 0;
        }
    }
    if (w != 0) return;
    if (a.vt != 0) {
        bool up = a.vt > 0;
        // Turning round, the velocity passes 0 with room ahead: not a stop.
        if ((up ? roomUp : roomDown) > 0) return;
        // Stopped by a bound ahead.
        double bound = up ? b.hi : b.lo;
        if (std::abs(a.p - bound) < kSamePosition) a.p = bound;
        RaiseError(axis, uint16_t((up ? b.hiError : b.loError) | (searching ? kErrorOriginNotFound : 0)));
    } else if (a.role == Role::Search) {  // `lowvel` 0: a search that cannot find anything
        RaiseError(axis, kErrorOriginNotFound);
    }
    a.drive = Drive::Idle;
}

}  // namespace velmo::vc
