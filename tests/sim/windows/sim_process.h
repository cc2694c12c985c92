// A `velmo sim` process of its own for each Windows test, on a private
// endpoint file, started and ended through the Windows API.
#pragma once

#include <winsock2.h>  // before windows.h, which it brings

#include <string>
#include <vector>

namespace velmo::simtest {

// A private folder under the temporary folder, removed at the end.
class TempFolder {
public:
    TempFolder();
    ~TempFolder();
    const std::string &Path() const { return m_path; }

private:
    std::string m_path;
};

struct VelmoRun {
    DWORD status = DWORD(-1);
    std::string text;  // what it wrote to stdout and stderr
};
// Runs `velmo ARGS...` to its end, in this process's environment.
VelmoRun RunVelmo(const std::vector<std::string> &args);

class SimProcess {
public:
    // Starts `velmo sim --socket ENDPOINT EXTRA...` and waits until it answers.
    SimProcess(const std::string &endpoint, const std::vector<std::string> &extra = {});
    ~SimProcess();
    SimProcess(const SimProcess &) = delete;
    SimProcess &operator=(const SimProcess &) = delete;

    bool Ready() const { return m_ready; }
    // Holds its loop, as a simulator that hangs; then lets it go on.
    void Suspend() const { SuspendThread(m_process.hThread); }
    void Resume() const { ResumeThread(m_process.hThread); }
    // Ends it at once, as a crash would.
    void Kill();
    // Ctrl-C, then its exit status (-1 when it does not end in 10 s).
    int Stop();

private:
    PROCESS_INFORMATION m_process{};
    bool m_ready = false;
};

}  // namespace velmo::simtest
