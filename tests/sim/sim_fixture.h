// A simulator process of its own for each test, on a private socket, and
// the console run as a program against it.
#pragma once

#include <csignal>
#include <string>
#include <sys/types.h>
#include <utility>
#include <vector>

namespace velmo::simtest {

using Environment = std::vector<std::pair<std::string, std::string>>;

struct Output {
    int status = -1;   // exit status, or -1 when the program did not exit
    std::string text;  // what it wrote to stdout and stderr
};

// Runs `velmo ARGS...` with the variables of `environment` added to (or,
// with an empty value, set empty in) this process's environment.
Output RunVelmo(const std::vector<std::string> &args, const Environment &environment = {});

// A private folder, removed with everything in it at the end.
class TempFolder {
public:
    TempFolder();
    ~TempFolder();
    const std::string &Path() const { return m_path; }

private:
    std::string m_path;
};

class Simulator {
public:
    // Starts `velmo sim --socket SOCKET EXTRA...` and waits until it answers.
    // Its standard output and error go to the file `output`, else nowhere.
    Simulator(const std::string &socket, const std::vector<std::string> &extra = {}, const std::string &output = {});
    ~Simulator();
    Simulator(const Simulator &) = delete;
    Simulator &operator=(const Simulator &) = delete;

    bool Ready() const { return m_ready; }
    void Signal(int signal) const;
    // The signal (SIGTERM unless told), then its exit status (-1 when
    // killed by a signal).
    int Stop(int signal = SIGTERM);

private:
    pid_t m_pid = -1;
    bool m_ready = false;
};

}  // namespace velmo::simtest
