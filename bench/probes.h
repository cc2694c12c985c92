// What the benchmark watches in its own process: heap allocations, and the
// time spent inside the driver's FT_* functions.
#pragma once

#include <cstdint>

namespace velmo::bench {

// Allocations (malloc, calloc, realloc, memalign, and operator new through
// them) made while counting is on, split by whether an FT_* call of the
// driver was running.
struct Allocations {
    uint64_t outsideDriver = 0;
    uint64_t insideDriver = 0;
};
void CountAllocations(bool on);
Allocations AllocationsCounted();

// Time and calls inside the driver's FT_* functions since the last reset,
// on the calling thread.
struct DriverTime {
    uint64_t nanos = 0;
    uint64_t calls = 0;
};
void ResetDriverTime();
DriverTime DriverTimeSpent();
// The time a shimmed call adds outside the interval it books as the
// driver's (the clock reads themselves), per call.
double ProbeNanosPerCall();

// Set by the FT_* shims while the driver runs.
extern thread_local bool t_inDriver;

}  // namespace velmo::bench
