// The default virtual controller as a test starts from it: every other
// device gone, the controller as after power-on, on a manual clock so that
// its time moves only when the test advances it.
#pragma once

#include "velmo_virtual.h"

namespace velmo::test {

inline vc::DeviceId FreshDefaultController() {
    vc::ResetAll();
    const vc::DeviceId id = vc::DefaultController();
    vc::SetClockMode(id, vc::ClockMode::Manual);
    return id;
}

}  // namespace velmo::test
