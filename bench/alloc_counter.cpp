// Counts heap allocations by standing in for glibc's allocator entry points
// in this executable: every library of the process, velmodll and the driver
// included, allocates through them.
#include "probes.h"

#include <atomic>
#include <cstddef>

extern "C" {
void *__libc_malloc(std::size_t size);
void *__libc_calloc(std::size_t count, std::size_t size);
void *__libc_realloc(void *pointer, std::size_t size);
void *__libc_memalign(std::size_t alignment, std::size_t size);
void __libc_free(void *pointer);
}

namespace velmo::bench {

// Per thread, so a driver call on one thread does not book another thread's allocations as the
// driver's.
thread_local bool t_inDriver = false;

namespace {

// All three are constant-initialised, so a malloc during startup, before any constructor here has
// run, finds counting off.
std::atomic<bool> g_counting{false};
std::atomic<uint64_t> g_outside{0};
std::atomic<uint64_t> g_inside{0};

// Runs inside the allocation functions below, so it must not allocate itself: that would call
// malloc, and so Note, again without end.
void Note() {
    if (g_counting.load(std::memory_order_relaxed))
        (t_inDriver ? g_inside : g_outside).fetch_add(1, std::memory_order_relaxed);
}

}  // namespace

// Switching on starts again from zero. Switching off keeps the totals for AllocationsCounted, so a
// caller that counts in several spans has to add them up.
void CountAllocations(bool on) {
    if (on) {
        g_outside = 0;
        g_inside = 0;
    }
    g_counting = on;
}

Allocations AllocationsCounted() { return {g_outside.load(), g_inside.load()}; }

}  // namespace velmo::bench

using velmo::bench::Note;

extern "C" {

__attribute__((visibility("default"))) void *malloc(std::size_t size) {
    Note();
    return __libc_malloc(size);
}

__attribute__((visibility("default"))) void *calloc(std::size_t count, std::size_t size) {
    Note();
    return __libc_calloc(count, size);
}

// Counts one per call, even when the block shrinks or stays in place.
__attribute__((visibility("default"))) void *realloc(void *pointer, std::size_t size) {
    Note();
    return __libc_realloc(pointer, size);
}

__attribute__((visibility("default"))) void *memalign(std::size_t alignment, std::size_t size) {
    Note();
    return __libc_memalign(alignment, size);
}

__attribute__((visibility("default"))) void *aligned_alloc(std::size_t alignment, std::size_t size) {
    Note();
    return __libc_memalign(alignment, size);
}

__attribute__((visibility("default"))) int posix_memalign(void **out, std::size_t alignment, std::size_t size) {
    Note();
    *out = __libc_memalign(alignment, size);
    return *out != nullptr ? 0 : 12;  // ENOMEM
}

// Frees are not counted, only handed to the heap the blocks came from.
__attribute__((visibility("default"))) void free(void *pointer) { __libc_free(pointer); }
}
