#include "profile.h"

#include <algorithm>
#include <cmath>

namespace velmo::vc {

double StopSpeed(double room, double a) {
    if (room <= 0) return 0;
    if (std::isinf(room) || std::isinf(a)) return room;
    // Stopping from speed w takes the ticks w - a, w - 2a, … down to 0, so a
    // speed w in [n·a, (n+1)·a) covers (n+1)·w − a·n(n+1)/2 counts from this
    // tick on. Solve that for the room, n first.
    double n = std::floor((std::sqrt(1 + 8 * room / a) - 1) / 2);
    while (n > 0 && a * n * (n + 1) / 2 > room) n -= 1;
    while (a * (n + 1) * (n + 2) / 2 <= room) n += 1;
    return room / (n + 1) + a * n / 2;
}

double StepAlong(double u, double cap, double a, double room) {
    double w = std::min({cap, u + a, StopSpeed(room, a)});
    return std::max(w, u - a);  // never brake harder than a
}

double StepVelocity(double v, double vt, double a, double roomPositive, double roomNegative) {
    double s = vt > 0 ? 1 : vt < 0 ? -1 : (v >= 0 ? 1 : -1);
    double room = s > 0 ? roomPositive : roomNegative;
    return s * StepAlong(s * v, std::abs(vt), a, room);
}

void SCurve::Plan(double length, double speed, double accel, double jerk) {
    // Time with jerk (tj) and whole acceleration phase (ta) to reach speed v.
    auto ramp = [&](double v, double &tj, double &ta) {
        if (v * jerk < accel * accel) {
            tj = std::sqrt(v / jerk);
            ta = 2 * tj;
        } else {
            tj = accel / jerk;
            ta = tj + v / accel;
        }
    };
    double tj = 0, ta = 0, cruise = 0, peak = speed;
    ramp(speed, tj, ta);
    if (speed * ta <= length) {  // the ramps up and down cover speed·ta
        cruise = (length - speed * ta) / speed;
    } else {  // the speed limit is not reached
        double k = accel / jerk;
        peak = accel / 2 * (std::sqrt(k * k + 4 * length / accel) - k);
        if (peak * jerk < accel * accel) peak = std::cbrt(length * length * jerk / 4);
        ramp(peak, tj, ta);
    }
    double hold = std::max(0.0, ta - 2 * tj);
    const double durations[7] = {tj, hold, tj, cruise, tj, hold, tj};
    const double jerks[7] = {jerk, 0, -jerk, 0, -jerk, 0, jerk};
    double t = 0, p = 0, v = 0, a = 0;
    for (int i = 0; i < 7; ++i) {
        m_segments[i] = {t, jerks[i], p, v, a};
        double d = durations[i], j = jerks[i];
        p += v * d + a * d * d / 2 + j * d * d * d / 6;
        v += a * d + j * d * d / 2;
        a += j * d;
        t += d;
    }
    m_duration = t;
}

void SCurve::At(double t, double &distance, double &speed) const {
    const Segment *s = &m_segments[0];
    for (const Segment &candidate : m_segments)
        if (candidate.start <= t) s = &candidate;
    double d = t - s->start;
    distance = s->p + s->v * d + s->a * d * d / 2 + s->jerk * d * d * d / 6;
    speed = s->v + s->a * d + s->jerk * d * d / 2;
}

}  // namespace velmo::vc
