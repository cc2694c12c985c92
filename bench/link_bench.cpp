// The library's own cost per parameter access against the virtual
// controller, beside the cost of the bare FT_* calls the same access makes,
// and the heap allocations made during an access (none may be the
// library's); then the throughput of one and two threads on one and two
// devices.
#include "probes.h"

#include "velmo_virtual.h"
#include "velmodll.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <sys/prctl.h>
#include <vector>

namespace velmo::bench {
namespace {

struct Device {
    vc::DeviceId id = vc::kNoDevice;
    FT_HANDLE handle = nullptr;

    Device() {
        vc::ResetAll(vc::ClockMode::Manual);
        id = vc::DefaultController();
        char serial[] = "VV000001";
        VELMO_OpenEx(serial, FT_OPEN_BY_SERIAL_NUMBER, &handle);
        // Off while the benchmark runs: nobody reads it, and a log kept
        // would cost each call a record.
        vc::SetLogCapacity(id, 0);
    }
    ~Device() { VELMO_Close(handle); }
};

int32_t Write16(FT_HANDLE handle) {
    uint16_t value = 1000;
    return VELMO_SetParam(handle, 2, 5, &value, ACCESS_16, 0);
}

int32_t Read16(FT_HANDLE handle) {
    uint16_t value = 0;
    const int32_t rc = VELMO_GetParam(handle, 2, 5, &value, ACCESS_16, 0);
    benchmark::DoNotOptimize(value);
    return rc;
}

// One FT_* call of an access, as the device log recorded it.
struct Step {
    vc::Call call;
    uint32_t arg;
    std::vector<uint8_t> bytes;
};

std::vector<Step> Record(const Device &device, int32_t (*access)(FT_HANDLE)) {
    vc::SetLogCapacity(device.id, vc::kDefaultLogCapacity);
    access(device.handle);
    std::vector<Step> steps;
    for (const vc::Transfer &t : vc::GetLog(device.id)) steps.push_back({t.call, t.arg1, t.out});
    vc::SetLogCapacity(device.id, 0);
    return steps;
}

void RunAccess(benchmark::State &state, int32_t (*access)(FT_HANDLE)) {
    Device device;
    access(device.handle);  // warm up: first calls bind the driver
    ResetDriverTime();
    CountAllocations(true);
    uint64_t totalNanos = 0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        if (access(device.handle) != RC_OK) state.SkipWithError("access failed");
        totalNanos += static_cast<uint64_t>(
            std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now() - start).count());
    }
    CountAllocations(false);
    const Allocations allocations = AllocationsCounted();
    const DriverTime driver = DriverTimeSpent();
    const double n = static_cast<double>(state.iterations());
    const double probes = ProbeNanosPerCall() * static_cast<double>(driver.calls);
    state.counters["library_ns"] = (static_cast<double>(totalNanos - driver.nanos) - probes) / n;
    state.counters["driver_ns"] = static_cast<double>(driver.nanos) / n;
    state.counters["ft_calls"] = static_cast<double>(driver.calls) / n;
    state.counters["library_allocs"] = static_cast<double>(allocations.outsideDriver);
    state.counters["driver_allocs_per_op"] = static_cast<double>(allocations.insideDriver) / n;
    if (allocations.outsideDriver != 0) state.SkipWithError("heap allocation outside the driver during an access");
}

// The same FT_* calls with the same bytes, made directly.
void RunBare(benchmark::State &state, int32_t (*access)(FT_HANDLE)) {
    Device device;
    const std::vector<Step> steps = Record(device, access);
    uint8_t reply[8];
    for (auto _ : state) {
        for (const Step &step : steps) {
            DWORD done = 0;
            switch (step.call) {
            case vc::Call::Purge: FT_Purge(device.handle, step.arg); break;
            case vc::Call::Write:
                FT_Write(device.handle, const_cast<uint8_t *>(step.bytes.data()), static_cast<DWORD>(step.bytes.size()),
                         &done);
                break;
            case vc::Call::Read: FT_Read(device.handle, reply, step.arg, &done); break;
            default: break;
            }
        }
    }
    state.counters["ft_calls"] = static_cast<double>(steps.size());
}

void SetParam16(benchmark::State &state) { RunAccess(state, Write16); }
void SetParam16BareFtCalls(benchmark::State &state) { RunBare(state, Write16); }
void GetParam16(benchmark::State &state) { RunAccess(state, Read16); }
void GetParam16BareFtCalls(benchmark::State &state) { RunBare(state, Read16); }

BENCHMARK(SetParam16);
BENCHMARK(SetParam16BareFtCalls);
BENCHMARK(GetParam16);
BENCHMARK(GetParam16BareFtCalls);

// Throughput from 1 or 2 threads on 1 or 2 devices, thread t on device
// t % devices: calls on one device take turns, calls on two run side by
// side. items_per_second is the sum over the threads, in wall-clock time.
// Calls on different devices share no lock; with a USB-like latency per
// exchange (a sleep) the calls on one device wait in turn, and those on two
// devices side by side.
constexpr int kMaxDevices = 2;
vc::DeviceId g_ids[kMaxDevices];
FT_HANDLE g_handles[kMaxDevices];

void OpenDevices(const benchmark::State &state) {
    vc::ResetAll();
    g_ids[0] = vc::DefaultController();
    g_ids[1] = vc::AddController({"Velmo Virtual Controller", "VV000002", 0x0102});
    char serials[kMaxDevices][9] = {"VV000001", "VV000002"};
    for (int i = 0; i < kMaxDevices; ++i) {
        vc::SetClockMode(g_ids[i], vc::ClockMode::Manual);
        vc::SetLogCapacity(g_ids[i], 0);
        vc::SetExchangeDelay(g_ids[i], static_cast<uint64_t>(state.range(1)));
        VELMO_OpenEx(serials[i], FT_OPEN_BY_SERIAL_NUMBER, &g_handles[i]);
    }
}

void CloseDevices(const benchmark::State &) {
    for (FT_HANDLE handle : g_handles) VELMO_Close(handle);
}

void RunShared(benchmark::State &state, int32_t (*access)(FT_HANDLE)) {
    const int device = state.thread_index() % static_cast<int>(state.range(0));
    // The emulated latency is a sleep on this thread: with the default timer
    // slack (50 us) a 20 us sleep lasts about 75 us, so it is set to its least.
    if (state.range(1) > 0) {
        ::prctl(PR_SET_TIMERSLACK, 1UL, 0UL, 0UL, 0UL);
        state.SetLabel("timer slack 1 ns");
    }
    for (auto _ : state)
        if (access(g_handles[device]) != RC_OK) state.SkipWithError("access failed");
    state.SetItemsProcessed(state.iterations());
}

void SetParam16Throughput(benchmark::State &state) { RunShared(state, Write16); }
void GetParam16Throughput(benchmark::State &state) { RunShared(state, Read16); }

BENCHMARK(SetParam16Throughput)
    ->ArgNames({"devices", "latency_us"})
    ->ArgsProduct({{1, 2}, {0, 20}})
    ->Threads(1)
    ->Threads(2)
    ->UseRealTime()
    ->Setup(OpenDevices)
    ->Teardown(CloseDevices);
BENCHMARK(GetParam16Throughput)
    ->ArgNames({"devices", "latency_us"})
    ->ArgsProduct({{1, 2}, {0, 20}})
    ->Threads(1)
    ->Threads(2)
    ->UseRealTime()
    ->Setup(OpenDevices)
    ->Teardown(CloseDevices);

}  // namespace
}  // namespace velmo::bench

BENCHMARK_MAIN();
