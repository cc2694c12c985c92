// The simulator's client and server, each figure beside its baseline of the
// same run:
//  - one round trip (an FT_Purge through the socket) against a bare 4-byte
//    echo over a Unix socket between two processes, all on one core;
//  - a SetParam while another client sends 64 KiB writes back to back,
//    against a SetParam alone;
//  - 16 busy clients: the most and the fewest SetParams one got;
//  - the first SetParam after an idle pause, against the median one, and
//    an idle controller's catch-up against a moving one's;
//  - SetParam and GetParam on `velmo sim --bridge-timing`, against what
//    their exchanges predict: a USB microframe (125 us) each, and the
//    latency timer (1 ms) for a read of a reply its write made.
//   sim_bench [IDLE_SECONDS]     (default 5)
#include "simulator_process.h"

#include "velmo_virtual.h"
#include "velmodll.h"

#include <algorithm>
#include <sched.h>
#include <utility>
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

// The floor: 4 bytes to another process and back, blocking calls on both
// sides.
class BareEcho {
public:
    BareEcho() {
        int pair[2];
        if (::socketpair(AF_UNIX, SOCK_STREAM, 0, pair) != 0) return;
        m_child = ::fork();
        if (m_child == 0) {
            ::close(pair[0]);
            uint8_t bytes[4];
            while (::recv(pair[1], bytes, sizeof bytes, MSG_WAITALL) == sizeof bytes)
                ::send(pair[1], bytes, sizeof bytes, 0);
            ::_exit(0);
        }
        ::close(pair[1]);
        m_fd = pair[0];
    }
    ~BareEcho() {
        ::close(m_fd);
        if (m_child > 0) ::waitpid(m_child, nullptr, 0);
    }
    void Trip() {
        uint8_t bytes[4] = {1, 2, 3, 4};
        ::send(m_fd, bytes, sizeof bytes, 0);
        ::recv(m_fd, bytes, sizeof bytes, MSG_WAITALL);
    }

private:
    int m_fd = -1;
    pid_t m_child = -1;
};

// The machine's state (load, idle cores) drifts: a figure and its baseline
// are taken in alternating rounds, so that both see the same drift.
constexpr int kRounds = 10;

template <typename Base, typename Figure>
std::pair<double, double> Alternating(int count, Base base, Figure figure) {
    std::vector<double> baseMicros, figureMicros;
    for (int round = 0; round < kRounds; ++round) {
        const std::vector<double> b = base(count / kRounds);
        const std::vector<double> f = figure(count / kRounds);
        baseMicros.insert(baseMicros.end(), b.begin(), b.end());
        figureMicros.insert(figureMicros.end(), f.begin(), f.end());
    }
    return {Median(baseMicros), Median(figureMicros)};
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

    // The round trips, the SetParams beside another client's writes and
    // after a pause run with this process, the echo's and the simulator's
    // on one core (they inherit it; the writing client gets another): each
    // side then wakes the other at once, and the figures are the
    // software's own, not how long an idle core takes to wake up.
    cpu_set_t all, one;
    ::sched_getaffinity(0, sizeof all, &all);
    CPU_ZERO(&one);
    CPU_SET(::sched_getcpu(), &one);
    cpu_set_t other;  // another core, for the client that writes
    CPU_ZERO(&other);
    for (int cpu = 0; cpu < CPU_SETSIZE; ++cpu)
        if (CPU_ISSET(cpu, &all) && !CPU_ISSET(cpu, &one) && CPU_COUNT(&other) == 0) CPU_SET(cpu, &other);
    ::sched_setaffinity(0, sizeof one, &one);
    {
        BareEcho echo;
        const velmo::simtest::TempFolder folder;
        velmo::simtest::Simulator pinned(folder.Endpoint(), {"--controllers", "2"});
        velmo::simtest::LookAt(folder.Endpoint());
        if (!pinned.Ready()) {
            std::fprintf(stderr, "sim_bench: velmo sim did not start\n");
            return 1;
        }
        FT_HANDLE h = Open(Serial(0));
        const auto purge = [&] { FT_Purge(h, FT_PURGE_RX); };
        const auto trip = [&] { echo.Trip(); };
        Timed(kTrips / 10, purge);
        Timed(kTrips / 10, trip);
        const auto [echoed, purged] = Alternating(
            kTrips, [&](int n) { return Timed(n, trip); }, [&](int n) { return Timed(n, purge); });
        std::printf("round trip (median of %d alternating rounds, all on one core)\n", kRounds);
        std::printf("  %-40s %8.2f us\n", "bare 4-byte Unix socket echo (base)", echoed);
        std::printf("  %-40s %8.2f us   %5.2fx  target <= 1.15x\n", "simulator, FT_Purge", purged, purged / echoed);

        // Another client writes 64 KiB back to back while `writing` is set.
        std::atomic<bool> stop{false}, writing{false};
        std::thread writer([&] {
            // On a core of its own: the server's core is the one it slows.
            ::sched_setaffinity(0, sizeof other, &other);
            FT_HANDLE b = Open(Serial(1));
            std::vector<uint8_t> bytes(65536);
            for (size_t i = 0; i + 1 < bytes.size(); i += 2) {
                bytes[i] = 96;  // a byte streamed to the serial flash
                bytes[i + 1] = uint8_t(i);
            }
            while (!stop) {
                DWORD done = 0;
                if (writing)
                    FT_Write(b, bytes.data(), DWORD(bytes.size()), &done);
                else
                    std::this_thread::sleep_for(std::chrono::milliseconds(1));
            }
            VELMO_Close(b);
        });
        constexpr int kSetParams = 2000;
        const auto phase = [&](bool write, int n) {
            writing = write;
            std::this_thread::sleep_for(std::chrono::milliseconds(20));  // a write under way ends, or one starts
            return Timed(n, [&] { SetParam(h); });
        };
        const auto [alone, beside] = Alternating(
            kSetParams, [&](int n) { return phase(false, n); }, [&](int n) { return phase(true, n); });
        stop = true;
        writer.join();
        std::printf("\nSetParam (median of %d alternating rounds, with the simulator on its core)\n", kRounds);
        std::printf("  %-40s %8.1f us\n", "alone (base)", alone);
        std::printf("  %-40s %8.1f us   %5.2fx  target <= 1.50x\n", "beside 64 KiB writes back to back", beside,
                    beside / alone);

        const double median = Median(Timed(200, [&] { SetParam(h); }));
        std::this_thread::sleep_for(std::chrono::seconds(idleSeconds));
        auto start = Clock::now();
        SetParam(h);
        const double first = Micros(Clock::now() - start);
        start = Clock::now();
        SetParam(h);
        const double second = Micros(Clock::now() - start);
        std::printf("\nSetParam after %d s idle\n", idleSeconds);
        std::printf("  %-40s %8.1f us\n", "median of 200 before (base)", median);
        std::printf("  %-40s %8.1f us   %5.2fx  target <= 1x (as any other)\n", "the first after the pause", first,
                    first / median);
        std::printf("  %-40s %8.1f us   %5.2fx  (caches and cores woken)\n", "the second", second, second / median);
        VELMO_Close(h);
    }
    ::sched_setaffinity(0, sizeof all, &all);

    const velmo::simtest::TempFolder folder;
    auto sim = std::make_unique<velmo::simtest::Simulator>(
        folder.Endpoint(), std::vector<std::string>{"--controllers", std::to_string(kClients)});
    velmo::simtest::LookAt(folder.Endpoint());
    if (!sim->Ready()) {
        std::fprintf(stderr, "sim_bench: velmo sim did not start\n");
        return 1;
    }
    std::vector<std::thread> clients;
    std::vector<long> counts(kClients, 0);
    std::atomic<int> ready{0};
    std::atomic<bool> go{false}, stop{false};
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
    sim.reset();
    const auto [fewest, most] = std::minmax_element(counts.begin(), counts.end());
    std::printf("\n%d busy clients, SetParams in 2 s\n", kClients);
    std::printf("  %-40s %8ld\n", "fewest (base)", *fewest);
    std::printf("  %-40s %8ld   %5.2fx  target <= 1.20x\n", "most", *most, double(*most) / double(*fewest));

    // The catch-up itself, in this process: an idle controller's against a
    // moving one's, whose every tick runs as every idle one's did before.
    {
        const velmo::vc::DeviceId idle = velmo::vc::AddController({"Velmo Virtual Controller", "VL000001", 0x0201});
        const velmo::vc::DeviceId moving = velmo::vc::AddController({"Velmo Virtual Controller", "VL000002", 0x0202});
        FT_HANDLE h = Open("VL000002");
        for (const char *line : {"wr maxvel 100 0", "wr tgpos 100000000 0", "wr mov -1 0"})
            VELMO_WRParamStr(h, line, 0);
        velmo::vc::SetClockMode(idle, velmo::vc::ClockMode::RealTime);  // a catch-up now: the pause starts
        velmo::vc::SetClockMode(moving, velmo::vc::ClockMode::RealTime);
        std::this_thread::sleep_for(std::chrono::seconds(idleSeconds));
        const auto catchUp = [](velmo::vc::DeviceId id) {
            const auto start = Clock::now();
            velmo::vc::SetClockMode(id, velmo::vc::ClockMode::RealTime);  // catches up first
            return Micros(Clock::now() - start);
        };
        const double movingMicros = catchUp(moving);
        const double idleMicros = catchUp(idle);
        VELMO_Close(h);
        velmo::vc::RemoveController(moving);
        velmo::vc::RemoveController(idle);
        std::printf("\ncatching up %d s (%d servo ticks), in-process\n", idleSeconds, idleSeconds * 4000);
        std::printf("  %-40s %8.1f us\n", "a moving controller, tick by tick (base)", movingMicros);
        std::printf("  %-40s %8.1f us   %5.3fx\n", "an idle controller", idleMicros, idleMicros / movingMicros);
    }

    const double setPredicted = PredictedMicros(SetParam);
    const double getPredicted = PredictedMicros(GetParam);
    const velmo::simtest::TempFolder pacedFolder;
    velmo::simtest::Simulator paced(pacedFolder.Endpoint(), {"--bridge-timing"});
    velmo::simtest::LookAt(pacedFolder.Endpoint());
    if (!paced.Ready()) {
        std::fprintf(stderr, "sim_bench: velmo sim --bridge-timing did not start\n");
        return 1;
    }
    FT_HANDLE a = Open(Serial(0));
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
