// A simulator process of its own for each Windows test, on a private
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

struct HostRun {
    DWORD status = DWORD(-1);
    std::string text;  // what it wrote to stderr
};
// Runs the simulator host with `args` to its end (for the ones that refuse).
HostRun RunSimHost(const std::vector<std::string> &args);

class SimProcess {
public:
    // Starts the simulator host on `endpoint` and waits until it answers.
    SimProcess(const std::string &endpoint, const std::vector<std::string> &extra = {});
    ~SimProcess();
    SimProcess(const SimProcess &) = delete;
    SimProcess &operator=(const SimProcess &) = delete;

    bool Ready() const { return m_ready; }
    // Ends it at once, as a crash would.
    void Kill();
    // Ctrl-C, then its exit status (-1 when it does not end in 10 s).
    int Stop();

private:
    PROCESS_INFORMATION m_process{};
    bool m_ready = false;
};

}  // namespace velmo::simtest
