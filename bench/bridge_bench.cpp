// Throughput of the real-bridge path over emulated FT232H bridges: each
// thread echoes blocks through its own bridge (FT_Write, then FT_Read of the
// same bytes). Devices run in parallel, so two bridges on two threads should
// move about twice the bytes of one. The emulated bridges answer at once;
// the figures are the host side's own cost, not a real chip's speed.
#include "usb_testbed.h"
#include "velmo_d2xx.h"
#include "velmo_virtual.h"

#include <benchmark/benchmark.h>

#include <mutex>
#include <string>
#include <vector>

namespace {

using namespace velmo;

constexpr int kBridges = 2;
constexpr DWORD kBlock = 64 * 1024;

// The bridges, plugged in and opened once, before the first exchange.
FT_HANDLE handles[kBridges] = {};

FT_HANDLE Handle(int index) {
    static std::once_flag once;
    std::call_once(once, [] {
        for (vc::DeviceId id : vc::Controllers()) vc::RemoveController(id);
        for (int i = 0; i < kBridges; ++i) {
            usbemu::BridgeDescription bridge;
            bridge.serial = "BENCH00" + std::to_string(i);
            bridge.ports = {static_cast<uint8_t>(i + 1)};
            usbemu::Testbed().Plug(bridge).SetEcho(0, true);
            FT_OpenEx(const_cast<char *>(bridge.serial.c_str()), FT_OPEN_BY_SERIAL_NUMBER, &handles[i]);
            FT_SetTimeouts(handles[i], 1000, 1000);
        }
    });
    return handles[index];
}

void BM_EchoThroughOwnBridge(benchmark::State &state) {
    FT_HANDLE h = Handle(state.thread_index());
    if (h == nullptr) {
        state.SkipWithError("no emulated bridge (run under LD_PRELOAD=libumockdev-preload.so.0)");
        return;
    }
    std::vector<uint8_t> out(kBlock, static_cast<uint8_t>(state.thread_index())), in(kBlock);
    for (auto _ : state) {
        DWORD wrote = 0, read = 0;
        if (FT_Write(h, out.data(), kBlock, &wrote) != FT_OK || FT_Read(h, in.data(), kBlock, &read) != FT_OK ||
            wrote != kBlock || read != kBlock) {
            state.SkipWithError("exchange failed");
            break;
        }
        benchmark::DoNotOptimize(in.data());
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * 2 * kBlock);
}
BENCHMARK(BM_EchoThroughOwnBridge)->Threads(1)->Threads(kBridges)->UseRealTime();

}  // namespace

// The handles are closed while the emulation still answers: left to the
// end of the process, their close could wait for an emulated bridge whose
// handler thread was already gone.
int main(int argc, char **argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    for (FT_HANDLE &h : handles)
        if (h != nullptr) FT_Close(h);
    return 0;
}
