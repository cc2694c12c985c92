// The hub backend of a running simulator's controllers.
#pragma once

#include "hub/backend.h"

namespace velmo::sim {

hub::Backend *SimBackend();

}  // namespace velmo::sim
