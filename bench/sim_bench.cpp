// The simulator's client and server, each figure beside its baseline of the
// same run:
//  - one round trip (an FT_Purge through the socket) against a bare 4-byte
//    echo over a Unix socket between two processes;
//  - a SetParam while another client sends 64 KiB writes back to back,
//    against a SetParam alone;
//  - 16 busy clients: the most and the fewest SetParams one got;
//  - the first SetParam after an idle pause, against the median one;
//  - SetParam and GetParam on `velmo sim --bridge-timing`, against what
//    their exchanges predict: a USB microframe (125 us) each, and the
//    latency timer (1 ms) for a read of a reply its write made.
//   sim_bench [IDLE_SECONDS]     (default 5)
#include "sim_process.h"

#include "velmo_virtual.h"
#include "velmodll.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <sys/socket.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace velmo::bench {
namespace {

using Clock = std::chrono::steady_clock;

double Micros(Clock::duration d) { return std::chrono::duration<double, std::micro>(d).count(); }

double Median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

template <typename Fn>
std::vector<double> Timed(int count, Fn fn) {
    std::vector<double> micros;
    for (int i = 0; i < count; ++i) {
        const auto start = Clock::now();
        fn();
        micros.push_back(Micros(Clock::now() - start));
    }
    return micros;
}

// The floor: 4 bytes to another process and back, blocking calls on both sides.
double BareEcho(int count) {
    int pair[2];
    if (::socketpair(AF_UNIX, SOCK_STREAM, 0, pair) != 0) return 0;
    const pid_t child = ::fork();
    if (child == 0) {
        ::close(pair[0]);
        uint8_t bytes[4];
        while (::recv(pair[1], bytes, sizeof bytes, MSG_WAITALL) == sizeof bytes)
            ::send(pair[1], bytes, sizeof bytes, 0);
        ::_exit(0);
    }
    ::close(pair[1]);
    uint8_t bytes[4] = {1, 2, 3, 4};
    const auto echo = [&] {
        ::send(pair[0], bytes, sizeof bytes, 0);
        ::recv(pair[0], bytes, sizeof bytes, MSG_WAITALL);
    };
    Timed(count / 10, echo);
    const double median = Median(Timed(count, echo));
    ::close(pair[0]);
    ::waitpid(child, nullptr, 0);
    return median;
}

FT_HANDLE Open(const std::string &serial) {
    FT_HANDLE handle = nullptr;
    if (VELMO_OpenEx(const_cast<char *>(serial.c_str()), FT_OPEN_BY_SERIAL_NUMBER, &handle) != RC_OK) {
        std::fprintf(stderr, "sim_bench: cannot open %s\n", serial.c_str());
        std::exit(1);
    }
    return handle;
}

std::string Serial(int index) {
    char serial[16];
    std::snprintf(serial, sizeof serial, "VV%06d", index + 1);
    return serial;
}

void SetParam(FT_HANDLE handle) {
    uint16_t value = 1000;
    if (VELMO_SetParam(handle, 2, 5, &value, ACCESS_16, 0) != RC_OK)
        std::fprintf(stderr, "sim_bench: SetParam failed\n");
}

void GetParam(FT_HANDLE handle) {
    uint16_t value = 0;
    if (VELMO_GetParam(handle, 2, 5, &value, ACCESS_16, 0) != RC_OK)
        std::fprintf(stderr, "sim_bench: GetParam failed\n");
}

// What a bridge's pacing predicts for an access, from the FT_* calls it
// makes (recorded on an in-process controller): a microframe per call, and
// the latency timer instead for a read that follows the write of its
// request.
double PredictedMicros(void (*access)(FT_HANDLE)) {
    const vc::DeviceId id = vc::AddController({"Velmo Virtual Controller", "VL000001", 0x0201});
    vc::SetClockMode(id, vc::ClockMode::Manual);
    FT_HANDLE handle = Open("VL000001");
    vc::ClearLog(id);
    access(handle);
    double micros = 0;
    vc::Call previous = vc::Call::Purge;
    for (const vc::Transfer &t : vc::GetLog(id)) {
        micros += t.call == vc::Call::Read && previous == vc::Call::Write ? 1000 : 125;
        previous = t.call;
    }
    VELMO_Close(handle);
    vc::RemoveController(id);
    return micros;
}

}  // namespace
}  // namespace velmo::bench

int main(int argc, char **argv) {
    using namespace velmo::bench;
    const int idleSeconds = argc > 1 ? std::max(1, std::atoi(argv[1])) : 5;
    constexpr int kClients = 16;
    constexpr int kTrips = 20000;

    const double echo = BareEcho(kTrips);
    auto sim = std::make_unique<SimProcess>(kClients);
    if (!sim->Ready()) {
        std::fprintf(stderr, "sim_bench: velmo sim did not start\n");
        return 1;
    }

    FT_HANDLE a = Open(Serial(0));
    Timed(kTrips / 10, [&] { FT_Purge(a, FT_PURGE_RX); });
    const double trip = Median(Timed(kTrips, [&] { FT_Purge(a, FT_PURGE_RX); }));
    std::printf("round trip (median)\n");
    std::printf("  %-40s %8.2f us\n", "bare 4-byte Unix socket echo (base)", echo);
    std::printf("  %-40s %8.2f us   %5.2fx  target <= 1.15x\n", "simulator, FT_Purge", trip, trip / echo);

    constexpr int kSetParams = 2000;
    const double alone = Median(Timed(kSetParams, [&] { SetParam(a); }));
    std::atomic<bool> stop{false};
    std::thread writer([&] {
        FT_HANDLE b = Open(Serial(1));
        std::vector<uint8_t> bytes(65536);
        for (size_t i = 0; i + 1 < bytes.size(); i += 2) {
            bytes[i] = 96;  // a byte streamed to the serial flash
            bytes[i + 1] = uint8_t(i);
        }
        while (!stop) {
            DWORD done = 0;
            FT_Write(b, bytes.data(), DWORD(bytes.size()), &done);
        }
        VELMO_Close(b);
    });
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    const double beside = Median(Timed(kSetParams, [&] { SetParam(a); }));
    stop = true;
    writer.join();
    std::printf("\nSetParam (median)\n");
    std::printf("  %-40s %8.1f us\n", "alone (base)", alone);
    std::printf("  %-40s %8.1f us   %5.2fx  target <= 1.50x\n", "beside 64 KiB writes back to back", beside,
                beside / alone);

    VELMO_Close(a);
    std::vector<std::thread> clients;
    std::vector<long> counts(kClients, 0);
    std::atomic<int> ready{0};
    std::atomic<bool> go{false};
    stop = false;
    for (int i = 0; i < kClients; ++i) {
        clients.emplace_back([&, i] {
            FT_HANDLE h = Open(Serial(i));
            ready.fetch_add(1);
            while (!go) std::this_thread::yield();
            long n = 0;
            for (; !stop; ++n) SetParam(h);
            counts[size_t(i)] = n;
            VELMO_Close(h);
        });
    }
    while (ready.load() < kClients) std::this_thread::yield();
    go = true;
    std::this_thread::sleep_for(std::chrono::seconds(2));
    stop = true;
    for (std::thread &t : clients) t.join();
    const auto [fewest, most] = std::minmax_element(counts.begin(), counts.end());
    std::printf("\n%d busy clients, SetParams in 2 s\n", kClients);
    std::printf("  %-40s %8ld\n", "fewest (base)", *fewest);
    std::printf("  %-40s %8ld   %5.2fx  target <= 1.20x\n", "most", *most, double(*most) / double(*fewest));

    a = Open(Serial(0));
    const double median = Median(Timed(200, [&] { SetParam(a); }));
    std::this_thread::sleep_for(std::chrono::seconds(idleSeconds));
    auto start = Clock::now();
    SetParam(a);
    const double first = Micros(Clock::now() - start);
    start = Clock::now();
    SetParam(a);
    const double second = Micros(Clock::now() - start);
    std::printf("\nSetParam after %d s idle\n", idleSeconds);
    std::printf("  %-40s %8.1f us\n", "median of 200 before (base)", median);
    std::printf("  %-40s %8.1f us   %5.2fx  target <= 1x (as any other)\n", "the first after the pause", first,
                first / median);
    std::printf("  %-40s %8.1f us   %5.2fx  (caches and cores woken)\n", "the second", second, second / median);
    VELMO_Close(a);

    sim.reset();
    const double setPredicted = PredictedMicros(SetParam);
    const double getPredicted = PredictedMicros(GetParam);
    SimProcess paced(1, {"--bridge-timing"});
    if (!paced.Ready()) {
        std::fprintf(stderr, "sim_bench: velmo sim --bridge-timing did not start\n");
        return 1;
    }
    a = Open(Serial(0));
    const double setPaced = Median(Timed(200, [&] { SetParam(a); }));
    const double getPaced = Median(Timed(200, [&] { GetParam(a); }));
    VELMO_Close(a);
    std::printf("\nvelmo sim --bridge-timing (median)\n");
    std::printf("  %-40s %8.1f us\n", "SetParam predicted (base)", setPredicted);
    std::printf("  %-40s %8.1f us   %5.2fx\n", "SetParam", setPaced, setPaced / setPredicted);
    std::printf("  %-40s %8.1f us\n", "GetParam predicted (base)", getPredicted);
    std::printf("  %-40s %8.1f us   %5.2fx\n", "GetParam", getPaced, getPaced / getPredicted);
    return 0;
}
