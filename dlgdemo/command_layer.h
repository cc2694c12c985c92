// command_layer.h - the program-wide connection state and the command
// routines that turn every action into text command lines.
//
// One instance per process (main() owns it). Every call into the library is
// made while holding CommandLock, for exactly that one call; no routine
// calls another while holding it. The routines return the library's result
// code and never show messages.
#pragma once

#include "command_lock.h"
#include "library_table.h"

#include <atomic>
#include <cstdint>
#include <string>
#include <string_view>

namespace dlgdemo {

class CommandLayer {
public:
    static constexpr int32_t kFifoFull = RC_COMMAND_FIFO_FULL;

    explicit CommandLayer(const LibraryTable &library) : m_library(library) {}
    CommandLayer(const CommandLayer &) = delete;
    CommandLayer &operator=(const CommandLayer &) = delete;

    // ---- connection (window thread only)
    bool IsConnected() const { return m_device.load() != nullptr; }
    // Number of attached controllers (FT_LIST_NUMBER_ONLY).
    int32_t CountDevices(uint32_t &count);
    // Description of device `index` (FT_LIST_BY_INDEX | FT_OPEN_BY_DESCRIPTION).
    int32_t DescribeDevice(uint32_t index, std::string &description);
    // Opens by description and keeps the handle as DeviceHandle.
    int32_t OpenDevice(const std::string &description);
    // Closes DeviceHandle if one is open and clears it, under the lock, so the
    // close never overlaps a call of the run worker; that worker's next call
    // then fails. The close's result is ignored: afterwards no device is open.
    void CloseDevice();

    // ---- the automatic run's flag: set by the window thread, read by the worker
    bool RunActive() const { return m_runActive.load(); }
    void SetRunActive(bool active) { m_runActive.store(active); }

    // ---- command routines (any thread)
    // "rd %s %d" on channel 0. `value` is 0 unless the library writes it.
    int32_t ReadParam(std::string_view name, int16_t axis, int32_t &value);
    // "wr %s %d %d" on channel 0, once.
    int32_t WriteParam(std::string_view name, int32_t value, int16_t axis);
    // A complete line, unchanged, on channel 0, once.
    int32_t SendCommandLine(const std::string &line);
    // "wr %s %d %d" on channel 1, repeated while the answer is 10.
    int32_t QueueWrite(std::string_view name, int32_t value, int16_t axis);
    // "wr %s %s %d" on channel 1, repeated while the answer is 10.
    int32_t QueueWriteText(std::string_view name, std::string_view valueText, int16_t axis);
    // "wt proffin %d", repeated while the answer is 10.
    int32_t QueueProfileWait(int16_t axis);

    // For tests: the lock, to check it is held around each library call.
    const CommandLock &Lock() const { return m_lock; }

private:
    int32_t SendOnChannel0(const std::string &line);
    int32_t RepeatWhileFull(const std::string &line, bool trigger);

    const LibraryTable &m_library;
    CommandLock m_lock;
    std::atomic<FT_HANDLE> m_device{nullptr};  // DeviceHandle
    std::atomic<bool> m_runActive{false};      // RunActive
};

}  // namespace dlgdemo
