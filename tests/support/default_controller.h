// The default virtual controller as a test starts from it: every other
// device gone, the controller as after power-on, on a manual clock so that
// its time moves only when the test advances it.
#pragma once

#include "velmo_virtual.h"

namespace velmo::test {

inline vc::DeviceId FreshDefaultController() {
    vc::ResetAll(vc::ClockMode::Manual);
    return vc::DefaultController();
}

}  // namespace velmo::test
