// A simulator process of its own for each test, on a private socket (on
// Windows a private endpoint file), the console run as a program against
// it, and a temporary folder to hold them: one set of names on both
// systems, each system's part in simulator_process_posix.cpp and
// simulator_process_windows.cpp.
#pragma once

#include <string>
#include <utility>
#include <vector>

namespace velmo::simtest {

using Environment = std::vector<std::pair<std::string, std::string>>;

struct Output {
    int status = -1;   // exit status, or -1 when the program did not exit
    std::string text;  // what it wrote to stdout and stderr (lines end in LF)
};

// Runs `velmo ARGS...` to its end with the variables of `environment` added
// to (or, with an empty value, set empty in) this process's environment.
Output RunVelmo(const std::vector<std::string> &args, const Environment &environment = {});

// Points this process's FT_* functions at the simulator at `endpoint`
// (VELMO_SIM); an empty one looks for none.
void LookAt(const std::string &endpoint);

// A private folder, removed with everything in it at the end.
class TempFolder {
public:
    TempFolder();
    ~TempFolder();
    const std::string &Path() const { return m_path; }
    // The path of `name` inside it.
    std::string File(const std::string &name) const;
    // Where a simulator of the folder serves: its socket, on Windows its
    // endpoint file.
    std::string Endpoint() const;

private:
    std::string m_path;
};

class Simulator {
public:
    // Starts `velmo sim --socket ENDPOINT EXTRA...` and waits until it
    // answers. Its standard output and error go to the file `output`, else
    // (on POSIX) nowhere, (on Windows) to this process's.
    Simulator(const std::string &endpoint, const std::vector<std::string> &extra = {}, const std::string &output = {});
    ~Simulator();
    Simulator(const Simulator &) = delete;
    Simulator &operator=(const Simulator &) = delete;

    bool Ready() const { return m_ready; }
    // Ends it at once, as a crash would.
    void Kill();
    // Holds it, as a simulator that hangs; then lets it go on.
    void Hang() const;
    void Resume() const;
    // Asks it to stop (SIGTERM; on Windows Ctrl-C), then its exit status
    // (-1 when killed by a signal, or on Windows when it does not end in 10 s).
    int Stop();
#ifndef _WIN32
    // The same with another stop signal.
    int Stop(int signal);
#endif

private:
    bool m_ready = false;
#ifdef _WIN32
    void *m_process = nullptr;  // the process's and its first thread's handles
    void *m_thread = nullptr;
    unsigned long m_id = 0;
#else
    int m_pid = -1;
#endif
};

}  // namespace velmo::simtest
