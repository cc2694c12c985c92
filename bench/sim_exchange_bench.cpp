// One request/reply exchange with a controller, in-process and through a
// simulator's socket: an FT_Write of a word read of the FIFO status word,
// then the FT_Read of its two reply bytes. Prints the median and the tail of
// each, in microseconds, against the 125 us of a USB microframe. The
// socket is a Unix domain socket, on Windows loopback TCP.
//   sim_exchange_bench [EXCHANGES]     (default 20000)
#include "simulator_process.h"
#include "velmo_d2xx.h"
#include "velmo_virtual.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

std::vector<double> Exchanges(FT_HANDLE handle, int count) {
    std::vector<double> micros;
    micros.reserve(size_t(count));
    for (int i = 0; i < count; ++i) {
        uint8_t request[] = {69, 136, 0};
        uint8_t reply[2];
        DWORD written = 0, read = 0;
        const auto start = Clock::now();
        const FT_STATUS w = FT_Write(handle, request, sizeof request, &written);
        const FT_STATUS r = FT_Read(handle, reply, sizeof reply, &read);
        // The clock is read before the value is stored, so only the two calls are timed.
        micros.push_back(std::chrono::duration<double, std::micro>(Clock::now() - start).count());
        // A short count fails too: all 3 bytes must go out and 2 come back, or the program exits
        // with 1.
        if (w != FT_OK || r != FT_OK || written != sizeof request || read != sizeof reply) {
            std::fprintf(stderr, "sim_exchange_bench: exchange %d failed (%u, %u)\n", i, unsigned(w), unsigned(r));
            std::exit(1);
        }
    }
    std::sort(micros.begin(), micros.end());
    return micros;
}

void Report(const char *path, const std::vector<double> &sorted) {
    // Takes the element at the rank rounded down: of 20000 sorted times, 0.5 gives index 9999 and
    // 0.99 gives 19799. The list must not be empty.
    auto at = [&](double q) { return sorted[size_t(q * double(sorted.size() - 1))]; };
    std::printf("%-12s median %7.2f us   p90 %7.2f us   p99 %7.2f us   min %6.2f us   (%zu exchanges)\n", path, at(0.5),
                at(0.9), at(0.99), sorted.front(), sorted.size());
}

FT_HANDLE OpenSerial(const char *serial) {
    FT_HANDLE handle = nullptr;
    if (FT_OpenEx(const_cast<char *>(serial), FT_OPEN_BY_SERIAL_NUMBER, &handle) != FT_OK) {
        std::fprintf(stderr, "sim_exchange_bench: cannot open %s\n", serial);
        std::exit(1);
    }
    return handle;
}

}  // namespace

int main(int argc, char **argv) {
    const int count = argc > 1 ? std::max(1, std::atoi(argv[1])) : 20000;
    const velmo::simtest::TempFolder folder;
    velmo::simtest::Simulator sim(folder.Endpoint());
    if (folder.Path().empty() || !sim.Ready()) {
        std::fprintf(stderr, "sim_exchange_bench: velmo sim did not start\n");
        return 1;
    }
    velmo::simtest::LookAt(folder.Endpoint());

    const velmo::vc::DeviceId local = velmo::vc::AddController({"Velmo Virtual Controller", "VL000001", 0x0201});
    FT_HANDLE inProcess = OpenSerial("VL000001");
    FT_HANDLE simulated = OpenSerial("VV000001");
    Exchanges(inProcess, count / 10 + 1);  // warm up both paths
    Exchanges(simulated, count / 10 + 1);
    Report("in-process", Exchanges(inProcess, count));
    Report("simulator", Exchanges(simulated, count));
    FT_Close(simulated);
    FT_Close(inProcess);
    velmo::vc::RemoveController(local);
    return sim.Stop() == 0 ? 0 : 1;
}
