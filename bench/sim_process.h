// A simulator (`velmo sim`) for a benchmark: started on a socket of a
// temporary folder, with this process's VELMO_SIM pointing at it, and
// stopped when this goes. POSIX only.
#pragma once

#include "velmo_d2xx.h"

#include <csignal>
#include <cstdlib>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace velmo::bench {

class SimProcess {
public:
    // `extra`: more options of `velmo sim`.
    explicit SimProcess(int controllers, const std::vector<std::string> &extra = {}) {
        if (::mkdtemp(m_folder) == nullptr) return;
        DWORD before = 0;
        FT_ListDevices(&before, nullptr, FT_LIST_NUMBER_ONLY);
        const std::string socket = std::string(m_folder) + "/sim.sock";
        ::setenv("VELMO_SIM", socket.c_str(), 1);
        std::vector<std::string> args = {VELMO_PROGRAM, "sim",           "--socket",
                                         socket,        "--controllers", std::to_string(controllers)};
        args.insert(args.end(), extra.begin(), extra.end());
        m_pid = ::fork();
        if (m_pid == 0) {
            std::vector<char *> argv;
            for (std::string &a : args) argv.push_back(a.data());
            argv.push_back(nullptr);
            ::execv(VELMO_PROGRAM, argv.data());
            ::_exit(127);
        }
        // Ready once the listing shows its controllers.
        DWORD devices = before;
        for (int i = 0; i < 1000 && devices == before; ++i) {
            ::usleep(5000);
            FT_ListDevices(&devices, nullptr, FT_LIST_NUMBER_ONLY);
        }
        m_ready = devices > before;
    }
    ~SimProcess() {
        if (m_pid > 0) {
            ::kill(m_pid, SIGTERM);
            ::waitpid(m_pid, nullptr, 0);
        }
        ::unsetenv("VELMO_SIM");
        ::rmdir(m_folder);
    }
    SimProcess(const SimProcess &) = delete;
    SimProcess &operator=(const SimProcess &) = delete;

    bool Ready() const { return m_ready; }
    pid_t Pid() const { return m_pid; }

private:
    char m_folder[32] = "/tmp/velmo-sim-bench-XXXXXX";
    pid_t m_pid = -1;
    bool m_ready = false;
};

}  // namespace velmo::bench
