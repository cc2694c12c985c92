#include "sim_verb.h"

#include "platform.h"
#include "server.h"
#include "sim/socket_path.h"
#include "snapshot.h"
#include "state_file.h"

#include <chrono>
#include <cstdlib>
#include <ostream>

namespace velmo::simulator {

const char kSimHelp[] =
    "usage: velmo sim [--controllers N] [--state FILE] [--socket PATH] [--log FILE.csv]\n"
    "\n"
    "Runs N virtual controllers (default 1, at most 16) in real time and serves\n"
    "them to every program of this user, which lists them after the real\n"
    "bridges. It says where it serves (on standard error); on a terminal it\n"
    "then shows each axis live. A write error of the log is reported at once\n"
    "and makes the stop's status 1; serving goes on.\n"
    "SIGINT (Ctrl-C), SIGTERM or SIGHUP stops it; on Windows Ctrl-C, Ctrl-Break\n"
    "or closing its console.\n"
    "\n"
    "  --controllers N  how many controllers: serials VV000001, VV000002, ...\n"
    "  --state FILE     keep the serial flash and the bridge EEPROM in FILE:\n"
    "                   loaded at the start, saved at the stop, locked\n"
    "                   against a second simulator in between\n"
    "  --socket PATH    where to serve; default $VELMO_SIM, else\n"
    "                   $XDG_RUNTIME_DIR/velmo-sim.sock, else a folder of\n"
    "                   this user's in the temporary folder; on Windows the\n"
    "                   endpoint file (port and key), default\n"
    "                   %LOCALAPPDATA%\\Velmo\\sim.endpoint\n"
    "  --log FILE.csv   record time, position and velocity of every axis,\n"
    "                   100 times a second (draw it with velmo plot)\n";

namespace {

using Clock = std::chrono::steady_clock;
constexpr auto kTablePeriod = std::chrono::milliseconds(250);
constexpr auto kLogPeriod = std::chrono::milliseconds(10);

struct Options {
    int controllers = 1;
    std::string state;
    std::string socket;
    std::string log;
};

bool Parse(const std::vector<std::string> &args, Options &options, std::ostream &err) {
    for (size_t i = 1; i < args.size(); ++i) {
        const std::string &a = args[i];
        if (i + 1 >= args.size() || (a != "--controllers" && a != "--state" && a != "--socket" && a != "--log")) {
            err << "velmo sim: unknown or incomplete option \"" << a << "\"\n";
            return false;
        }
        const std::string &value = args[++i];
        if (a == "--controllers") {
            char *end = nullptr;
            const long n = std::strtol(value.c_str(), &end, 10);
            if (value.empty() || *end != '\0' || n < 1 || n > long(sim::kMaxControllers)) {
                err << "velmo sim: --controllers takes 1 to " << sim::kMaxControllers << ", not \"" << value << "\"\n";
                return false;
            }
            options.controllers = int(n);
        } else if (a == "--state") {
            options.state = value;
        } else if (a == "--socket") {
            options.socket = value;
        } else {
            options.log = value;
        }
    }
    return true;
}

std::vector<ControllerView> Snapshots(const Controllers &controllers, const Server &server) {
    std::vector<ControllerView> views;
    for (int i = 0; i < controllers.Count(); ++i) views.push_back(Snapshot(controllers, i, server.IsOpen(i)));
    return views;
}

}  // namespace

int RunSim(const std::vector<std::string> &args, std::ostream &out, std::ostream &err) {
    Options options;
    if (!Parse(args, options, err)) return 2;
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
    const bool live = LiveTerminal();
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
            // Nobody reads the transfer logs here; keep them from growing.
            for (int i = 0; i < controllers.Count(); ++i) vc::ClearLog(controllers.Id(i));
            if (live)
                out << "\x1b[H\x1b[2J"
                    << RenderTable(options.socket, Snapshots(controllers, server),
                                   std::chrono::duration<double>(now - start).count())
                    << std::flush;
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
    if (live) out << "velmo sim: stopped\n";
    return status;
}

}  // namespace velmo::simulator
