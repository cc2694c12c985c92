// What the stand-in D2XX library saw.
#pragma once

#include "velmo_d2xx.h"

#include <cstdint>
#include <vector>

__attribute__((visibility("default"))) int StandInCalls();
__attribute__((visibility("default"))) std::vector<uint8_t> StandInLastWrite();
