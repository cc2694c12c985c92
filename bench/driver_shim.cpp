// FT_Purge, FT_Write and FT_Read as velmodll sees them in this executable:
// thin shims that time the driver's own functions (found after this
// executable in the load order) and mark the time as the driver's.
#include "probes.h"

#include "velmo_d2xx.h"

#include <chrono>
#include <dlfcn.h>

namespace velmo::bench {

namespace {

// Per thread: the single-threaded benchmarks read them on their own thread,
// and the threaded ones shim the same calls from several.
thread_local uint64_t g_nanos = 0;
thread_local uint64_t g_calls = 0;

template <typename Fn>
Fn Next(const char *name) {
    return reinterpret_cast<Fn>(dlsym(RTLD_NEXT, name));
}

// Runs one driver call with the clock and the driver mark on.
template <typename Call>
FT_STATUS Timed(Call call) {
    const auto start = std::chrono::steady_clock::now();
    t_inDriver = true;
    const FT_STATUS status = call();
    t_inDriver = false;
    g_nanos += static_cast<uint64_t>(
        std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now() - start).count());
    ++g_calls;
    return status;
}

}  // namespace

void ResetDriverTime() {
    g_nanos = 0;
    g_calls = 0;
}

DriverTime DriverTimeSpent() { return {g_nanos, g_calls}; }

double ProbeNanosPerCall() {
    constexpr int kCalls = 200000;
    const DriverTime before{g_nanos, g_calls};
    const auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < kCalls; ++i) Timed([] { return static_cast<FT_STATUS>(FT_OK); });
    const auto outside = std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now() - start);
    const double inside = static_cast<double>(g_nanos - before.nanos);
    g_nanos = before.nanos;
    g_calls = before.calls;
    return (static_cast<double>(outside.count()) - inside) / kCalls;
}

}  // namespace velmo::bench

using namespace velmo::bench;

extern "C" {

FT_STATUS FT_CALL FT_Purge(FT_HANDLE handle, ULONG mask) {
    static const auto next = Next<FT_STATUS (*)(FT_HANDLE, ULONG)>("FT_Purge");
    return Timed([&] { return next(handle, mask); });
}

FT_STATUS FT_CALL FT_Write(FT_HANDLE handle, LPVOID buffer, DWORD bytes, LPDWORD written) {
    static const auto next = Next<FT_STATUS (*)(FT_HANDLE, LPVOID, DWORD, LPDWORD)>("FT_Write");
    return Timed([&] { return next(handle, buffer, bytes, written); });
}

FT_STATUS FT_CALL FT_Read(FT_HANDLE handle, LPVOID buffer, DWORD bytes, LPDWORD read) {
    static const auto next = Next<FT_STATUS (*)(FT_HANDLE, LPVOID, DWORD, LPDWORD)>("FT_Read");
    return Timed([&] { return next(handle, buffer, bytes, read); });
}
}
