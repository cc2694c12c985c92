// The control API of a controller's clock.
#include "controller.h"
#include "registry.h"

namespace velmo::vc {

namespace {
using Lock = std::lock_guard<std::recursive_mutex>;
}

void SetClockMode(DeviceId id, ClockMode mode) {
    Lock lock(ModelMutex());
    if (Controller *c = FindController(id)) {
        c->CatchUp();
        c->clock.SetMode(mode);
    }
}

void AdvanceClock(DeviceId id, uint64_t micros) {
    Lock lock(ModelMutex());
    if (Controller *c = FindController(id)) c->Advance(micros);
}

void SetAdvancePerExchange(DeviceId id, uint64_t micros) {
    Lock lock(ModelMutex());
    if (Controller *c = FindController(id)) c->clock.perExchangeMicros = micros;
}

void SetExchangeDelay(DeviceId id, uint64_t micros) {
    Lock lock(ModelMutex());
    if (Controller *c = FindController(id)) c->clock.exchangeDelayMicros = micros;
}

uint64_t DeviceTimeMicros(DeviceId id) {
    Lock lock(ModelMutex());
    Controller *c = FindController(id);
    return c == nullptr ? 0 : c->clock.NowMicros();
}

}  // namespace velmo::vc
