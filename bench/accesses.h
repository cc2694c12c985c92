// The accesses whose cost the benchmarks measure: a 16-bit SetParam and
// GetParam of one axis word, and how many heap allocations each makes.
#pragma once

#include "probes.h"
#include "velmodll.h"

#include <cstdio>

namespace velmo::bench {

using Access = int32_t (*)(FT_HANDLE);

inline int32_t Write16(FT_HANDLE handle) {
    uint16_t value = 1000;
    return VELMO_SetParam(handle, 2, 5, &value, ACCESS_16, 0);
}

inline int32_t Read16(FT_HANDLE handle) {
    uint16_t value = 0;
    return VELMO_GetParam(handle, 2, 5, &value, ACCESS_16, 0);
}

// Allocations per access over `accesses` of them, after a tenth as many
// that let the buffers reach their size; failed accesses are told on
// standard error.
inline double AllocationsPerAccess(FT_HANDLE handle, Access access, int accesses) {
    for (int i = 0; i < accesses / 10; ++i) access(handle);
    CountAllocations(true);
    int failed = 0;
    for (int i = 0; i < accesses; ++i) failed += access(handle) != RC_OK;
    CountAllocations(false);
    if (failed > 0) std::fprintf(stderr, "%d of %d accesses failed\n", failed, accesses);
    const Allocations counted = AllocationsCounted();
    return double(counted.outsideDriver + counted.insideDriver) / accesses;
}

}  // namespace velmo::bench
