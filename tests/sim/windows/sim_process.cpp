/*
 * Runs the simulator host program as a child process, either to its end with its error output
 * captured or in the background until a test stops it. Both ways go through one start function,
 * which gives the child a console of its own. A background simulator counts as ready once a probe
 * connection opens, and it is ended by Ctrl-C or by force. That separate console is what lets
 * Ctrl-C reach the simulator alone.
 */
#include "sim_process.h"

#include "sim/stream.h"

#include <chrono>
#include <filesystem>

namespace velmo::simtest {
namespace {

// Quotes keep spaces inside an argument: {"--socket", "a b"} adds "--socket" "a b". Nothing is
// escaped, so an argument must not hold a quote or end in a backslash.
std::string CommandLine(const std::vector<std::string> &args) {
    std::string line = std::string("\"") + VELMO_SIM_HOST + "\"";
    for (const std::string &a : args) line += " \"" + a + "\"";
    return line;
}

// On success the caller owns both handles in `process`. Handles are inherited, which the
// redirected error output needs.
bool Start(const std::vector<std::string> &args, HANDLE errorOut, PROCESS_INFORMATION &process) {
    STARTUPINFOA startup{};
    startup.cb = sizeof startup;
    startup.dwFlags = STARTF_USESTDHANDLES;
    startup.hStdInput = GetStdHandle(STD_INPUT_HANDLE);
    startup.hStdOutput = GetStdHandle(STD_OUTPUT_HANDLE);
    startup.hStdError = errorOut != nullptr ? errorOut : GetStdHandle(STD_ERROR_HANDLE);
    std::string line = CommandLine(args);
    // A console of its own, so that a Ctrl-C there reaches it alone.
    return CreateProcessA(nullptr, line.data(), nullptr, nullptr, TRUE, CREATE_NEW_CONSOLE, nullptr, nullptr, &startup,
                          &process) != 0;
}

}  // namespace

TempFolder::TempFolder() {
    static int made = 0;
    char temporary[MAX_PATH + 1] = "";
    GetTempPathA(sizeof temporary, temporary);
    // The process id separates test programs running at once, and the counter separates folders
    // within one.
    const std::string path = std::string(temporary) + "velmo-sim-test-" + std::to_string(GetCurrentProcessId()) + "-" +
                             std::to_string(++made);
    if (CreateDirectoryA(path.c_str(), nullptr)) m_path = path;
}

TempFolder::~TempFolder() {
    std::error_code ignored;
    if (!m_path.empty()) std::filesystem::remove_all(m_path, ignored);
}

HostRun RunSimHost(const std::vector<std::string> &args) {
    HostRun run;
    SECURITY_ATTRIBUTES inherit{sizeof inherit, nullptr, TRUE};
    HANDLE readEnd = nullptr, writeEnd = nullptr;
    if (!CreatePipe(&readEnd, &writeEnd, &inherit, 0)) return run;
    // Only the write end is for the child.
    SetHandleInformation(readEnd, HANDLE_FLAG_INHERIT, 0);
    PROCESS_INFORMATION process{};
    const bool started = Start(args, writeEnd, process);
    // With this copy left open, the read loop would never see the end of the pipe.
    CloseHandle(writeEnd);
    if (started) {
        char chunk[4096];
        DWORD n = 0;
        while (ReadFile(readEnd, chunk, sizeof chunk, &n, nullptr) && n > 0) run.text.append(chunk, n);
        // Waiting comes after reading, as a child blocked on a full pipe would never exit.
        WaitForSingleObject(process.hProcess, INFINITE);
        GetExitCodeProcess(process.hProcess, &run.status);
        CloseHandle(process.hProcess);
        CloseHandle(process.hThread);
    }
    CloseHandle(readEnd);
    // The C runtime's text mode writes CR LF.
    for (size_t at; (at = run.text.find("\r\n")) != std::string::npos;) run.text.erase(at, 1);
    return run;
}

SimProcess::SimProcess(const std::string &endpoint, const std::vector<std::string> &extra) {
    std::vector<std::string> args{"--socket", endpoint};
    args.insert(args.end(), extra.begin(), extra.end());
    if (!Start(args, nullptr, m_process)) return;
    // Starting a program under Wine can take seconds; twenty is the limit.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (std::chrono::steady_clock::now() < deadline) {
        sim::Stream probe;
        if ((m_ready = probe.Open(endpoint, std::chrono::steady_clock::now() + std::chrono::seconds(2)))) return;
        // Serves as the 5 ms pause between probes and gives up early if the program has already
        // ended.
        if (WaitForSingleObject(m_process.hProcess, 5) == WAIT_OBJECT_0) return;
    }
}

SimProcess::~SimProcess() {
    Kill();
    if (m_process.hProcess != nullptr) {
        CloseHandle(m_process.hProcess);
        CloseHandle(m_process.hThread);
    }
}

void SimProcess::Kill() {
    // Nothing was started. After a Stop, terminating again changes nothing and the wait returns at
    // once.
    if (m_process.hProcess == nullptr) return;
    TerminateProcess(m_process.hProcess, 99);
    WaitForSingleObject(m_process.hProcess, INFINITE);
}

int SimProcess::Stop() {
    if (m_process.hProcess == nullptr) return -1;
    // Ctrl-C on its console, with this process attached to it for the
    // moment and deaf to it (which the next simulator would inherit).
    FreeConsole();
    // A process can have only one console, hence the release before this. Event group 0 means
    // every process on that console, this one included.
    if (AttachConsole(m_process.dwProcessId)) {
        SetConsoleCtrlHandler(nullptr, TRUE);
        GenerateConsoleCtrlEvent(CTRL_C_EVENT, 0);
        FreeConsole();
        SetConsoleCtrlHandler(nullptr, FALSE);
    }
    if (WaitForSingleObject(m_process.hProcess, 10000) != WAIT_OBJECT_0) return -1;
    DWORD status = 0;
    GetExitCodeProcess(m_process.hProcess, &status);
    return int(status);
}

}  // namespace velmo::simtest
