// The control API's access to a controller's memories, FIFOs and counters.
// Calls for an unknown id read zeros and change nothing.
#include "controller.h"
#include "registry.h"

namespace velmo::vc {

namespace {

using Lock = std::lock_guard<std::recursive_mutex>;

bool ValidWord(int axis, int address) { return axis >= 0 && axis < kAxes && address >= 0 && address < kParamWords; }

}  // namespace

uint16_t GetParam(DeviceId id, int axis, int address) {
    Lock lock(ModelMutex());
    Controller *c = FindController(id);
    return c != nullptr && ValidWord(axis, address) ? c->bus.Memory().Get(axis, address) : 0;
}

void SetParam(DeviceId id, int axis, int address, uint16_t value) {
    Lock lock(ModelMutex());
    Controller *c = FindController(id);
    if (c != nullptr && ValidWord(axis, address)) c->bus.Memory().Set(axis, address, value);
}

uint32_t GetParam32(DeviceId id, int axis, int address) {
    Lock lock(ModelMutex());
    return GetParam(id, axis, address) | uint32_t(GetParam(id, axis, address + 1)) << 16;
}

void SetParam32(DeviceId id, int axis, int address, uint32_t value) {
    Lock lock(ModelMutex());
    SetParam(id, axis, address, uint16_t(value));
    SetParam(id, axis, address + 1, uint16_t(value >> 16));
}

uint16_t GetRom(DeviceId id, int address) {
    Lock lock(ModelMutex());
    Controller *c = FindController(id);
    return c != nullptr && address >= 0 && address < kRomWords ? c->bus.Rom(address) : 0;
}

void SetRom(DeviceId id, int address, uint16_t value) {
    Lock lock(ModelMutex());
    Controller *c = FindController(id);
    if (c != nullptr && address >= 0 && address < kRomWords) c->bus.Rom(address) = value;
}

uint8_t GetFlash(DeviceId id, uint32_t address) {
    Lock lock(ModelMutex());
    Controller *c = FindController(id);
    return c != nullptr && address < kFlashBytes ? c->bus.Flash().Get(address) : 0;
}

void SetFlash(DeviceId id, uint32_t address, uint8_t value) {
    Lock lock(ModelMutex());
    Controller *c = FindController(id);
    if (c != nullptr && address < kFlashBytes) c->bus.Flash().Set(address, value);
}

int CdFifoWords(DeviceId id, int channel) {
    Lock lock(ModelMutex());
    Controller *c = FindController(id);
    return c == nullptr ? 0 : int(c->bus.CdWords(channel));
}

int RbFifoWords(DeviceId id, int channel) {
    Lock lock(ModelMutex());
    Controller *c = FindController(id);
    return c == nullptr ? 0 : int(c->bus.RbWords(channel));
}

ProtocolErrors GetProtocolErrors(DeviceId id) {
    Lock lock(ModelMutex());
    Controller *c = FindController(id);
    return c == nullptr ? ProtocolErrors{} : c->bus.Errors();
}

}  // namespace velmo::vc
