// The control API of the virtual axes' machine settings.
#include "controller.h"
#include "velmo_virtual_axes.h"

namespace velmo::vc {

AxisSettings GetAxisSettings(DeviceId id, int axis) {
    HeldController c(id);
    if (!c || axis < 0 || axis >= kAxes) return {};
    return c->bus.MachineModel().Settings(axis);
}

bool SetAxisSettings(DeviceId id, int axis, const AxisSettings &settings) {
    HeldController c(id);
    return c && c->bus.MachineModel().SetSettings(axis, settings);
}

}  // namespace velmo::vc
