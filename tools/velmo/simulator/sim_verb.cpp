#include "sim_verb.h"

#include "live_table.h"
#include "platform.h"
#include "server.h"
#include "sim/socket_path.h"
#include "snapshot.h"
#include "state_file.h"

#include <chrono>
#include <ostream>
#include <string>

namespace velmo::simulator {

const char *SimHelp() {
    static const std::string help =
        "Runs N virtual controllers (default 1, at most 16) in real time and serves\n"
        "them to every program of this user, which lists them after the real\n"
        "bridges. On a terminal it shows every axis live, in a table redrawn in\n"
        "place and fitted to the terminal; on one that cannot move its cursor\n"
        "(TERM=dumb) a plain line per controller when it changes; otherwise it is\n"
        "quiet. SIGINT (Ctrl-C), SIGTERM or SIGHUP stops it (and saves the state\n"
        "with --state); on Windows Ctrl-C, Ctrl-Break or closing its console.\n"
        "It says where it serves on standard error when it starts. A write error\n"
        "of the log is told at once; it serves on, and its stop ends with status 1.\n"
        "\n"
        "The table's flags, a letter where the bit is set and a dot where not:\n" +
        FlagLegend();
    return help.c_str();
}

namespace {

using Clock = std::chrono::steady_clock;
constexpr auto kTablePeriod = std::chrono::milliseconds(250);
constexpr auto kLogPeriod = std::chrono::milliseconds(10);

std::vector<ControllerView> Snapshots(const Controllers &controllers, const Server &server) {
    std::vector<ControllerView> views;
    for (int i = 0; i < controllers.Count(); ++i) views.push_back(Snapshot(controllers, i, server.IsOpen(i)));
    return views;
}

}  // namespace

int RunSim(const SimOptions &given, std::ostream &out, std::ostream &err) {
    SimOptions options = given;
    if (options.socket.empty()) {
        if (const auto path = sim::SocketPathFromEnvironment()) options.socket = *path;
        if (options.socket.empty()) options.socket = sim::DefaultSocketPath();
    }
    // The default's folder is made when it is not the runtime folder: in the
    // temporary folder, or on Windows in the profile.
    const bool makeFolder = options.socket == sim::DefaultSocketPath() && !sim::InRuntimeFolder();
    // This process's own device list must not look for a simulator: it
    // would find itself.
    SetEnvironment("VELMO_SIM", "");

    Controllers controllers(options.controllers);
    std::string error;
    StateFile state;
    if (!options.state.empty() && !state.Open(options.state, controllers, error)) {
        err << "velmo sim: " << error << '\n';
        return 2;
    }
    Server server(controllers);
    if (options.bridgeTiming) {
        server.PaceLikeABridge();
        ExactTimers();
    }
    SocketId wake = kNoSocket;
    if (!server.Listen(options.socket, makeFolder, error) || !CatchStopSignals(wake)) {
        err << "velmo sim: " << error << '\n';
        return 2;
    }
    MotionLog log;
    if (!options.log.empty() && !log.Open(options.log, Snapshots(controllers, server), error)) {
        err << "velmo sim: " << error << '\n';
        return 2;
    }

    // On standard error, with the other messages: a simulator started with
    // its output closed serves all the same.
    err << "velmo sim: serving " << controllers.Count() << " controller(s) at " << options.socket << '\n' << std::flush;
    LiveDisplay display(out, OutputTerminal(), !options.state.empty());
    const auto start = Clock::now();
    // The log's time is the first controller's device time: the instant of
    // the state each row shows, to the servo tick.
    const uint64_t deviceStart = vc::DeviceTimeMicros(controllers.Id(0));
    auto nextTable = start;
    auto nextLog = start;
    for (;;) {
        const auto now = Clock::now();
        if (now >= nextTable) {
            while (nextTable <= now) nextTable += kTablePeriod;
            display.Show(Snapshots(controllers, server), std::chrono::duration<double>(now - start).count());
            if (!log.Flush(error)) err << "velmo sim: " << error << '\n' << std::flush;
        }
        if (log.IsOpen() && now >= nextLog) {
            // Samples at fixed times; a late one is taken once, not caught up.
            while (nextLog <= now) nextLog += kLogPeriod;
            const std::vector<ControllerView> views = Snapshots(controllers, server);
            log.Add(double(vc::DeviceTimeMicros(controllers.Id(0)) - deviceStart) / 1e6, views);
        }
        auto next = log.IsOpen() ? std::min(nextTable, nextLog) : nextTable;
        const auto wait = std::chrono::duration_cast<std::chrono::milliseconds>(next - Clock::now()).count();
        if (!server.Poll(wait < 0 ? 0 : int(wait) + 1, wake) || StopRequested()) break;
    }

    server.Stop();
    if (!log.Flush(error)) err << "velmo sim: " << error << '\n';
    int status = log.Failed() ? 1 : 0;
    if (!options.state.empty() && !state.Save(controllers, error)) {
        err << "velmo sim: " << error << '\n';
        status = 1;
    }
    display.Stopped();
    return status;
}

}  // namespace velmo::simulator
