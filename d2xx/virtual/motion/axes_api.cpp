// The control API of the virtual axes' machine settings.
#include "registry.h"
#include "velmo_virtual_axes.h"

namespace velmo::vc {

AxisSettings GetAxisSettings(DeviceId id, int axis) {
    std::lock_guard<std::recursive_mutex> lock(ModelMutex());
    Machine *machine = FindMachine(id);
    if (machine == nullptr || axis < 0 || axis >= kAxes) return {};
    return machine->Settings(axis);
}

bool SetAxisSettings(DeviceId id, int axis, const AxisSettings &settings) {
    std::lock_guard<std::recursive_mutex> lock(ModelMutex());
    Machine *machine = FindMachine(id);
    return machine != nullptr && machine->SetSettings(axis, settings);
}

}  // namespace velmo::vc
