// The hub's backend of the virtual controllers.
#pragma once

#include "hub/backend.h"

namespace velmo::vc {

hub::Backend *VirtualBackend();

}  // namespace velmo::vc
