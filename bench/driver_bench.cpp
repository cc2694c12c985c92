// What the driver layer under velmodll costs a parameter access, each
// figure beside its baseline of the same run:
//  - heap allocations per SetParam and GetParam (the whole process): on a
//    virtual controller with its log on (the baseline: every call recorded),
//    with its log off, and on a simulator's controller;
//  - SetParam throughput of 8 threads on 8 in-process controllers, and of 2
//    threads on one, against 1 thread on one;
//  - how long an emulated 20 us exchange delay lasts, with the default
//    timer slack and with the least.
//   driver_bench [ACCESSES]     (per thread; default 200000)
#include "accesses.h"
#include "probes.h"
#include "simulator_process.h"

#include "velmo_virtual.h"
#include "velmodll.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <sys/prctl.h>
#include <thread>
#include <vector>

namespace velmo::bench {
namespace {

using Clock = std::chrono::steady_clock;
FT_HANDLE Open(const std::string &serial) {
    FT_HANDLE handle = nullptr;
    if (VELMO_OpenEx(const_cast<char *>(serial.c_str()), FT_OPEN_BY_SERIAL_NUMBER, &handle) != RC_OK) {
        std::fprintf(stderr, "driver_bench: cannot open %s\n", serial.c_str());
        std::exit(1);
    }
    return handle;
}

// In-process controllers VL000001 ... on their manual clocks (the
// simulator's are VV...).
std::vector<vc::DeviceId> AddControllers(int count, size_t logEntries) {
    for (vc::DeviceId id : vc::Controllers()) vc::RemoveController(id);
    std::vector<vc::DeviceId> ids;
    for (int i = 0; i < count; ++i) {
        char serial[16];
        std::snprintf(serial, sizeof serial, "VL%06d", i + 1);
        const vc::DeviceId id = vc::AddController({"Velmo Virtual Controller", serial, uint32_t(0x0201 + i)});
        vc::SetClockMode(id, vc::ClockMode::Manual);
        vc::SetLogCapacity(id, logEntries);
        ids.push_back(id);
    }
    return ids;
}

void PrintAllocations(const char *backend, FT_HANDLE handle, const char *target) {
    std::printf("  %-34s %9.2f %9.2f   %s\n", backend, AllocationsPerAccess(handle, Write16, 2000),
                AllocationsPerAccess(handle, Read16, 2000), target);
}

struct Run {
    double perSecond = 0;  // SetParams of all threads
    // How far the slowest thread had got when the first one finished: 1
    // when they took turns evenly.
    double slowestShare = 0;
};

// `threads` threads, thread t on handle t % size, `accesses` SetParams each.
Run Throughput(const std::vector<FT_HANDLE> &handles, int threads, int accesses) {
    std::atomic<int> ready{0};
    std::atomic<bool> go{false};
    std::vector<std::atomic<int>> done(static_cast<size_t>(threads));
    std::atomic<int> slowest{-1};
    std::vector<std::thread> workers;
    for (int t = 0; t < threads; ++t) {
        workers.emplace_back([&, t] {
            const FT_HANDLE handle = handles[size_t(t) % handles.size()];
            ready.fetch_add(1);
            while (!go.load()) std::this_thread::yield();
            for (int i = 0; i < accesses; ++i) {
                Write16(handle);
                done[size_t(t)].store(i + 1, std::memory_order_relaxed);
            }
            int least = accesses;
            for (const std::atomic<int> &d : done) least = std::min(least, d.load());
            int unset = -1;
            slowest.compare_exchange_strong(unset, least);
        });
    }
    while (ready.load() < threads) std::this_thread::yield();
    const auto start = Clock::now();
    go = true;
    for (std::thread &w : workers) w.join();
    const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
    return {double(threads) * accesses / seconds, double(slowest.load()) / accesses};
}

// How long a sleep of `micros` lasts on this thread, on average.
double SleepMicros(int micros) {
    constexpr int kSleeps = 200;
    const auto start = Clock::now();
    for (int i = 0; i < kSleeps; ++i) std::this_thread::sleep_for(std::chrono::microseconds(micros));
    return std::chrono::duration<double, std::micro>(Clock::now() - start).count() / kSleeps;
}

}  // namespace
}  // namespace velmo::bench

int main(int argc, char **argv) {
    using namespace velmo;
    using namespace velmo::bench;
    const int accesses = argc > 1 ? std::max(1000, std::atoi(argv[1])) : 200000;

    std::printf("heap allocations per access        SetParam  GetParam   target\n");
    {
        AddControllers(1, vc::kDefaultLogCapacity);
        const FT_HANDLE h = Open("VL000001");
        PrintAllocations("virtual controller, log on (base)", h, "(each call recorded)");
        vc::SetLogCapacity(vc::DefaultController(), 0);
        PrintAllocations("virtual controller, log off", h, "0");
        VELMO_Close(h);
    }
    {
        const simtest::TempFolder folder;
        simtest::Simulator sim(folder.Endpoint());
        if (sim.Ready()) {
            simtest::LookAt(folder.Endpoint());
            const FT_HANDLE h = Open("VV000001");
            PrintAllocations("simulator's controller", h, "0");
            VELMO_Close(h);
            simtest::LookAt("");
        } else {
            std::printf("  simulator's controller: velmo sim did not start\n");
        }
    }

    constexpr int kDevices = 8;
    const unsigned cores = std::max(1u, std::thread::hardware_concurrency());
    std::printf("\nSetParam throughput, virtual controllers with their logs off (%u cores)\n", cores);
    AddControllers(kDevices, 0);
    std::vector<FT_HANDLE> handles;
    for (int i = 0; i < kDevices; ++i) {
        char serial[16];
        std::snprintf(serial, sizeof serial, "VL%06d", i + 1);
        handles.push_back(Open(serial));
    }
    Throughput({handles[0]}, 1, accesses / 10);  // warm up
    const Run one = Throughput({handles[0]}, 1, accesses);
    const Run eight = Throughput(handles, kDevices, accesses);
    const Run shared = Throughput({handles[0]}, 2, accesses);
    const double eightTarget = 0.75 * std::min<unsigned>(kDevices, cores);
    std::printf("  %-26s %10.0f /s\n", "1 thread, 1 device (base)", one.perSecond);
    std::printf("  %-26s %10.0f /s  %5.2fx  target >= %.2fx (0.75 x min(8, cores))  slowest at %3.0f %%\n",
                "8 threads, 8 devices", eight.perSecond, eight.perSecond / one.perSecond, eightTarget,
                100 * eight.slowestShare);
    std::printf("  %-26s %10.0f /s  %5.2fx  target >= 0.90x                          slowest at %3.0f %%\n",
                "2 threads, 1 device", shared.perSecond, shared.perSecond / one.perSecond, 100 * shared.slowestShare);
    std::printf("  (slowest at: how far the slowest thread was when the first finished)\n");
    for (FT_HANDLE h : handles) VELMO_Close(h);

    // The benchmarks that emulate USB latency sleep on their threads with
    // the timer slack set to its least (1 ns); this is what that buys.
    const double defaultSlack = SleepMicros(20);
    ::prctl(PR_SET_TIMERSLACK, 1UL, 0UL, 0UL, 0UL);
    const double leastSlack = SleepMicros(20);
    std::printf("\nan emulated 20 us exchange delay (a sleep)\n");
    std::printf("  %-26s %8.1f us\n", "default timer slack (base)", defaultSlack);
    std::printf("  %-26s %8.1f us\n", "timer slack 1 ns", leastSlack);
    return 0;
}
