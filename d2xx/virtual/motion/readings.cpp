// The readings each axis shows in its parameter words.
#include "machine.h"
#include "param_addresses.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace velmo::vc {

namespace {

// Rounds halves away from zero and clamps before the cast, since converting an out-of-range double
// to int32_t is undefined.
int32_t ToInt32(double x) {
    double r = std::round(x);
    r = std::clamp(r, double(std::numeric_limits<int32_t>::min()), double(std::numeric_limits<int32_t>::max()));
    return int32_t(r);
}

}  // namespace

void Machine::Publish(int axis) {
    const Axis &a = m_axes[axis];
    uint32_t pos = uint32_t(ToInt32(a.p));
    m_memory.Set32(axis, param::kPos, pos);
    m_memory.Set32(axis, param::kEncp, pos);  // no following error is modelled
    int32_t cps = ToInt32(a.v * kTicksPerSecond);
    m_memory.Set32(axis, param::kCurvel, uint32_t(cps));
    // This reading is a single word, so it saturates: 40000 counts per second shows as 32767 here,
    // while curvel holds 40000.
    m_memory.Set(axis, param::kActvel, uint16_t(int16_t(std::clamp(cps, -32768, 32767))));

    // A geared axis has no end point of its own, so it counts as finished whenever it stands
    // still.
    bool finished = a.drive == Drive::Idle || (a.drive == Drive::Gear && a.v == 0);
    uint16_t fin = finished ? 0xFFFF : 0;
    m_memory.Set(axis, param::kProffin, fin);
    m_memory.Set(axis, param::kSettled, fin);

    // Only the origin-known bit carries over from the old word; the others are rebuilt from the
    // axis state.
    uint16_t status = m_memory.Get(axis, param::kStatus) & kStatusOriginKnown;
    if (a.v != 0) status |= kStatusMoving;
    if (a.drive == Drive::Velocity && a.role == Role::Jog) status |= kStatusJogging;
    if (a.drive == Drive::Velocity && a.role == Role::Search) status |= kStatusSearching;
    if (a.drive == Drive::Gear) status |= kStatusGeared;
    m_memory.Set(axis, param::kStatus, status);
}

void Machine::RaiseError(int axis, uint16_t bits) {
    // ORed in, so bits raised earlier stay set.
    m_memory.Set(axis, param::kError, m_memory.Get(axis, param::kError) | bits);
}

double Machine::TickSpeed(int axis, int address) const {
    return std::abs(double(int32_t(m_memory.Get32(axis, address)))) / kTicksPerSecond;
}

double Machine::TickAccel(int axis) const {
    double accel = std::abs(double(int32_t(m_memory.Get32(axis, param::kAccel))));
    // Zero acceleration means no limit; StopSpeed handles the infinity explicitly.
    if (accel == 0) return std::numeric_limits<double>::infinity();
    // Per second² becomes per tick², hence the division by the rate twice.
    return accel / (kTicksPerSecond * kTicksPerSecond);
}

}  // namespace velmo::vc
