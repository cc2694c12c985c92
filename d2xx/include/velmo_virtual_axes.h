// velmo_virtual_axes.h - the machine behind a virtual controller's axes.
//
// Each axis of a virtual controller moves along a travel with an end at
// either side and an origin switch somewhere on it. These settings are the
// machine's, not the controller's: they survive a controller reset and are
// back to their defaults only for a new controller (AddController, ResetAll).
// Positions are in counts, the controller's position unit.
//
// d2xx/virtual/README.md describes the whole model; the meaning of the axis
// words' bits is the protocol's (velmo/protocol/axis_words.h).
#ifndef VELMO_VIRTUAL_AXES_H
#define VELMO_VIRTUAL_AXES_H

#include "velmo_virtual.h"

#include <cstdint>

namespace velmo::vc {

struct AxisSettings {
    int32_t originSwitch = -5000;  // where the origin switch changes state
    int32_t negativeEnd = -50000;  // travel ends: the axis cannot pass them
    int32_t positiveEnd = 50000;
    int32_t powerOnPosition = 0;  // `pos` and `encp` after power-on or reset
};

// The settings of one axis (0 to 7); the defaults above for an unknown
// device or axis.
AxisSettings GetAxisSettings(DeviceId id, int axis);
// Replaces them. The switch and the travel ends count from the next servo
// tick, the power-on position from the next controller reset. Refused
// (false, nothing changed) for an unknown device or axis, for ends that are
// not in order, or for a power-on position outside the travel.
bool SetAxisSettings(DeviceId id, int axis, const AxisSettings &settings);

}  // namespace velmo::vc

#endif
