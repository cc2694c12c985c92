// The test-side simulator process on Windows: started and ended through
// the Windows API, its readiness probed over the endpoint file's key.
#include "simulator_process.h"

#include "sim/stream.h"

#include <winsock2.h>  // before windows.h, which it brings

#include <chrono>
#include <filesystem>

namespace velmo::simtest {
namespace {

std::string CommandLine(const std::vector<std::string> &args) {
    std::string line = std::string("\"") + VELMO_PROGRAM + "\"";
    for (const std::string &a : args) line += " \"" + a + "\"";
    return line;
}

bool Start(const std::vector<std::string> &args, HANDLE output, PROCESS_INFORMATION &process) {
    STARTUPINFOA startup{};
    startup.cb = sizeof startup;
    startup.dwFlags = STARTF_USESTDHANDLES;
    startup.hStdInput = GetStdHandle(STD_INPUT_HANDLE);
    startup.hStdOutput = output != nullptr ? output : GetStdHandle(STD_OUTPUT_HANDLE);
    startup.hStdError = output != nullptr ? output : GetStdHandle(STD_ERROR_HANDLE);
    std::string line = CommandLine(args);
    // A console of its own, so that a Ctrl-C there reaches it alone.
    return CreateProcessA(nullptr, line.data(), nullptr, nullptr, TRUE, CREATE_NEW_CONSOLE, nullptr, nullptr, &startup,
                          &process) != 0;
}

// Variables set for the time of one start, then put back as they were.
class Variables {
public:
    explicit Variables(const Environment &environment) {
        for (const auto &[name, value] : environment) {
            char old[32768];
            SetLastError(ERROR_SUCCESS);
            const DWORD size = GetEnvironmentVariableA(name.c_str(), old, sizeof old);
            m_old.push_back({name, size > 0 || GetLastError() != ERROR_ENVVAR_NOT_FOUND, std::string(old, size)});
            SetEnvironmentVariableA(name.c_str(), value.c_str());
        }
    }
    ~Variables() {
        for (auto it = m_old.rbegin(); it != m_old.rend(); ++it)
            SetEnvironmentVariableA(it->name.c_str(), it->set ? it->value.c_str() : nullptr);
    }

private:
    struct Old {
        std::string name;
        bool set;
        std::string value;
    };
    std::vector<Old> m_old;
};

}  // namespace

TempFolder::TempFolder() {
    static int made = 0;
    char temporary[MAX_PATH + 1] = "";
    GetTempPathA(sizeof temporary, temporary);
    // Wine gives the processes of each session the same ids again, and a
    // folder an earlier run could not remove may still hold a name.
    for (int tries = 0; tries < 1000; ++tries) {
        const std::string path = std::string(temporary) + "velmo-sim-test-" + std::to_string(GetCurrentProcessId()) +
                                 "-" + std::to_string(++made);
        if (CreateDirectoryA(path.c_str(), nullptr)) {
            m_path = path;
            return;
        }
        if (GetLastError() != ERROR_ALREADY_EXISTS) return;
    }
}

TempFolder::~TempFolder() {
    std::error_code ignored;
    if (!m_path.empty()) std::filesystem::remove_all(m_path, ignored);
}

std::string TempFolder::File(const std::string &name) const { return m_path + "\\" + name; }

std::string TempFolder::Endpoint() const { return File("sim.endpoint"); }

void LookAt(const std::string &endpoint) { SetEnvironmentVariableA("VELMO_SIM", endpoint.c_str()); }

Output RunVelmo(const std::vector<std::string> &args, const Environment &environment) {
    Output run;
    SECURITY_ATTRIBUTES inherit{sizeof inherit, nullptr, TRUE};
    HANDLE readEnd = nullptr, writeEnd = nullptr;
    if (!CreatePipe(&readEnd, &writeEnd, &inherit, 0)) return run;
    SetHandleInformation(readEnd, HANDLE_FLAG_INHERIT, 0);
    PROCESS_INFORMATION process{};
    bool started = false;
    {
        const Variables set(environment);
        started = Start(args, writeEnd, process);
    }
    CloseHandle(writeEnd);
    if (started) {
        char chunk[4096];
        DWORD n = 0;
        while (ReadFile(readEnd, chunk, sizeof chunk, &n, nullptr) && n > 0) run.text.append(chunk, n);
        WaitForSingleObject(process.hProcess, INFINITE);
        DWORD status = DWORD(-1);
        GetExitCodeProcess(process.hProcess, &status);
        run.status = int(status);
        CloseHandle(process.hProcess);
        CloseHandle(process.hThread);
    }
    CloseHandle(readEnd);
    // The C runtime's text mode writes CR LF.
    for (size_t at; (at = run.text.find("\r\n")) != std::string::npos;) run.text.erase(at, 1);
    return run;
}

Simulator::Simulator(const std::string &endpoint, const std::vector<std::string> &extra, const std::string &output) {
    std::vector<std::string> args{"sim", "--socket", endpoint};
    args.insert(args.end(), extra.begin(), extra.end());
    HANDLE file = nullptr;
    if (!output.empty()) {
        SECURITY_ATTRIBUTES inherit{sizeof inherit, nullptr, TRUE};
        file = CreateFileA(output.c_str(), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, &inherit, CREATE_ALWAYS,
                           FILE_ATTRIBUTE_NORMAL, nullptr);
        if (file == INVALID_HANDLE_VALUE) return;
    }
    PROCESS_INFORMATION process{};
    const bool started = Start(args, file, process);
    if (file != nullptr) CloseHandle(file);
    if (!started) return;
    m_process = process.hProcess;
    m_thread = process.hThread;
    m_id = process.dwProcessId;
    // Starting a program under Wine can take seconds; twenty is the limit.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (std::chrono::steady_clock::now() < deadline) {
        sim::Stream probe;
        if ((m_ready = probe.Open(endpoint, std::chrono::steady_clock::now() + std::chrono::seconds(2)))) return;
        if (WaitForSingleObject(m_process, 5) == WAIT_OBJECT_0) return;
    }
}

Simulator::~Simulator() {
    Kill();
    if (m_process != nullptr) {
        CloseHandle(m_process);
        CloseHandle(m_thread);
    }
}

void Simulator::Kill() {
    if (m_process == nullptr) return;
    TerminateProcess(m_process, 99);
    WaitForSingleObject(m_process, INFINITE);
}

void Simulator::Hang() const {
    if (m_thread != nullptr) SuspendThread(m_thread);
}

void Simulator::Resume() const {
    if (m_thread != nullptr) ResumeThread(m_thread);
}

int Simulator::Stop() {
    if (m_process == nullptr) return -1;
    // Ctrl-C on its console, with this process attached to it for the
    // moment and deaf to it (which the next simulator would inherit).
    FreeConsole();
    if (AttachConsole(m_id)) {
        SetConsoleCtrlHandler(nullptr, TRUE);
        GenerateConsoleCtrlEvent(CTRL_C_EVENT, 0);
        FreeConsole();
        SetConsoleCtrlHandler(nullptr, FALSE);
    }
    if (WaitForSingleObject(m_process, 10000) != WAIT_OBJECT_0) return -1;
    DWORD status = 0;
    GetExitCodeProcess(m_process, &status);
    return int(status);
}

}  // namespace velmo::simtest
