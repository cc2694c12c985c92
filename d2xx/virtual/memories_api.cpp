// The control API's access to a controller's memories, FIFOs and counters.
// Calls for an unknown id read zeros and change nothing.
#include "controller.h"

namespace velmo::vc {

namespace {

// Checks both numbers against their ranges, so an axis or address outside them reads 0 and writes
// nothing instead of being wrapped.
bool ValidWord(int axis, int address) { return axis >= 0 && axis < kAxes && address >= 0 && address < kParamWords; }

}  // namespace

uint16_t GetParam(DeviceId id, int axis, int address) {
    HeldController c(id);
    return c && ValidWord(axis, address) ? c->bus.Memory().Get(axis, address) : 0;
}

// Stores the word directly, without Machine::Written: setting mov this way starts no move, whereas
// a write frame would.
void SetParam(DeviceId id, int axis, int address, uint16_t value) {
    HeldController c(id);
    if (c && ValidWord(axis, address)) c->bus.Memory().Set(axis, address, value);
}

// The low word comes first: 0x5678 at address and 0x1234 after it read as 0x12345678. GetParam
// locks the same controller again, which works because its mutex is recursive. At the last address
// the upper half reads 0.
uint32_t GetParam32(DeviceId id, int axis, int address) {
    HeldController c(id);  // both words at one time
    return GetParam(id, axis, address) | uint32_t(GetParam(id, axis, address + 1)) << 16;
}

// Each half is checked by itself, so at the last address the low word is stored and the high word
// dropped.
void SetParam32(DeviceId id, int axis, int address, uint32_t value) {
    HeldController c(id);  // both words at one time
    SetParam(id, axis, address, uint16_t(value));
    SetParam(id, axis, address + 1, uint16_t(value >> 16));
}

uint16_t GetRom(DeviceId id, int address) {
    HeldController c(id);
    return c && address >= 0 && address < kRomWords ? c->bus.Rom(address) : 0;
}

void SetRom(DeviceId id, int address, uint16_t value) {
    HeldController c(id);
    // Rom returns a reference, so the range check must come before the call as well as before the
    // assignment.
    if (c && address >= 0 && address < kRomWords) c->bus.Rom(address) = value;
}

uint8_t GetFlash(DeviceId id, uint32_t address) {
    HeldController c(id);
    // The address is unsigned, so the upper bound alone is enough.
    return c && address < kFlashBytes ? c->bus.Flash().Get(address) : 0;
}

void SetFlash(DeviceId id, uint32_t address, uint8_t value) {
    HeldController c(id);
    if (c && address < kFlashBytes) c->bus.Flash().Set(address, value);
}

int CdFifoWords(DeviceId id, int channel) {
    HeldController c(id);
    return !c ? 0 : int(c->bus.CdWords(channel));
}

int RbFifoWords(DeviceId id, int channel) {
    HeldController c(id);
    return !c ? 0 : int(c->bus.RbWords(channel));
}

// The counters are copied under the controller's lock, so they all belong to one moment.
ProtocolErrors GetProtocolErrors(DeviceId id) {
    HeldController c(id);
    return !c ? ProtocolErrors{} : c->bus.Errors();
}

}  // namespace velmo::vc
