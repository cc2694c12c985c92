// The control API of a controller's clock.
#include "controller.h"

namespace velmo::vc {

void SetClockMode(DeviceId id, ClockMode mode) {
    if (HeldController c{id}) {
        // Runs the ticks already due under the old mode before the switch.
        c->CatchUp();
        c->clock.SetMode(mode);
    }
}

void AdvanceClock(DeviceId id, uint64_t micros) {
    // An id with no controller is ignored, as in the setters here.
    if (HeldController c{id}) c->Advance(micros);
}

void SetAdvancePerExchange(DeviceId id, uint64_t micros) {
    if (HeldController c{id}) c->clock.perExchangeMicros = micros;
}

void SetExchangeDelay(DeviceId id, uint64_t micros) {
    if (HeldController c{id}) c->clock.exchangeDelayMicros = micros;
}

uint64_t DeviceTimeMicros(DeviceId id) {
    // The controller stays locked until the time has been read.
    HeldController c(id);
    return !c ? 0 : c->clock.NowMicros();
}

}  // namespace velmo::vc
