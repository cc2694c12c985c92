// The arithmetic of the motion profiles, free of any controller state.
//
// Trapezoidal motion is planned tick by tick in counts and counts per tick:
// each tick chooses the next speed so that the axis can still stop within
// the room it has, which lets a target, a limit or a speed change take
// effect at any tick. S-curves (jerk-limited moves) are planned once, from
// rest to rest, and sampled at the tick times.
#pragma once

#include <array>

namespace velmo::vc {

// Positions closer than this are the same position, in counts.
constexpr double kSamePosition = 1e-6;

// The largest speed for this tick after which an axis decelerating at `a`
// per tick still stops within `room` counts (0 for no room, `room` itself
// when `a` is unlimited, i.e. infinite).
double StopSpeed(double room, double a);

// The speed for the next tick along one direction: u the speed now along it
// (negative when moving the other way), cap the speed limit, a the
// acceleration limit per tick (infinity for none), room the distance left.
double StepAlong(double u, double cap, double a, double room);

// The velocity for the next tick of an axis that runs towards velocity `vt`
// (0: stop), with room ahead of it in the positive and negative direction.
double StepVelocity(double v, double vt, double a, double roomPositive, double roomNegative);

// A rest-to-rest move of `length` counts with limits on speed, acceleration
// and jerk (per second, per second², per second³), as seven segments of
// constant jerk.
class SCurve {
public:
    // All arguments must be greater than 0.
    void Plan(double length, double speed, double accel, double jerk);
    double Duration() const { return m_duration; }
    // Distance covered and speed at time t in seconds, 0 <= t <= Duration().
    void At(double t, double &distance, double &speed) const;

private:
    struct Segment {
        double start = 0;  // time the segment starts
        double jerk = 0;
        double p = 0, v = 0, a = 0;  // state at its start
    };
    std::array<Segment, 7> m_segments{};
    double m_duration = 0;
};

}  // namespace velmo::vc
