// velmo_virtual_axes.h - the machine behind a virtual controller's axes.
//
// Each axis of a virtual controller moves along a travel with an end at
// either side and an origin switch somewhere on it. These settings are the
// machine's, not the controller's: they survive a controller reset and are
// back to their defaults only for a new controller (AddController, ResetAll).
// Positions are in counts, the controller's position unit.
//
// The bits of the axes' `status` and `error` words are listed here too, so
// that tests and tools can name them. d2xx/virtual/README.md describes the
// whole model.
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

// Bits of `status` (address 106).
constexpr uint16_t kStatusMoving = 0x0001;       // the axis's velocity is not 0
constexpr uint16_t kStatusJogging = 0x0002;      // a jog (profile 2) is running
constexpr uint16_t kStatusSearching = 0x0004;    // an origin search is running
constexpr uint16_t kStatusOriginKnown = 0x0008;  // origin found or set (`hmposp` holds it)
constexpr uint16_t kStatusGeared = 0x0010;       // the axis follows a master (profile 3)

// Bits of `error` (address 107); they stay set until the host writes the word.
constexpr uint16_t kErrorPositiveSoftLimit = 0x0001;
constexpr uint16_t kErrorNegativeSoftLimit = 0x0002;
constexpr uint16_t kErrorPositiveEnd = 0x0004;
constexpr uint16_t kErrorNegativeEnd = 0x0008;
constexpr uint16_t kErrorOriginNotFound = 0x0010;  // a search ran to a travel end
constexpr uint16_t kErrorEmergencyStop = 0x0020;

}  // namespace velmo::vc

#endif
