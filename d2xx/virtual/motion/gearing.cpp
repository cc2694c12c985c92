// Electronic gearing: a follower's position is its position when coupled
// plus the master's displacement since then, times the Q31 ratio.
#include "machine.h"
#include "param_addresses.h"

#include <algorithm>
#include <cstdlib>
#include <limits>

namespace velmo::vc {

namespace {

// x / 2^31, rounded to the nearest integer, halves away from zero.
int64_t RoundQ31(int64_t x) {
    int64_t magnitude = (std::llabs(x) + (int64_t(1) << 30)) >> 31;
    return x < 0 ? -magnitude : magnitude;
}

}  // namespace

void Machine::StepGear(int axis) {
    Axis &a = m_axes[axis];
    int master = m_memory.Get(axis, param::kFollow);
    if (master >= ParamMemory::kAxes) {  // no such master: the axis stands still
        a.v = 0;
        return;
    }
    int source = m_memory.Get(axis, param::kGear) & (ParamMemory::kWords - 1);
    constexpr int64_t kLimit = std::numeric_limits<int32_t>::max();
    int64_t displacement =
        std::clamp<int64_t>(int64_t(int32_t(m_memory.Get32(master, source))) - a.masterRef, -kLimit, kLimit);
    int32_t ratio = int32_t(m_memory.Get32(axis, param::kRatio));
    int64_t moved = ratio == std::numeric_limits<int32_t>::max()  // stands for exactly 1
                        ? displacement
                        : RoundQ31(displacement * ratio);
    double before = a.p;
    a.p = a.followerRef + double(moved);
    if (!KeepInside(axis, BoundsOf(axis, true), before)) return;  // stays coupled at a limit
    // Following a master's position, the velocity is the master's times the
    // ratio, free of the counts' rounding; otherwise the change per tick.
    if (source == param::kPos || source == param::kEncp) {
        double factor = ratio == std::numeric_limits<int32_t>::max() ? 1.0 : ratio / 2147483648.0;
        a.v = factor * m_axes[master].v;
    } else {
        a.v = a.p - before;
    }
}

}  // namespace velmo::vc
