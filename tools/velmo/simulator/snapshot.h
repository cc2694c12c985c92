// What the simulator shows of its controllers: a snapshot of every axis
// (drawn by live_table.h) and the CSV motion log.
#pragma once

#include "controllers.h"

#include <array>
#include <cstdio>
#include <string>
#include <vector>

namespace velmo::simulator {

struct AxisView {
    int32_t position = 0;  // pos
    int32_t velocity = 0;  // curvel
    int32_t target = 0;    // tgpos
    uint16_t status = 0;
    uint16_t error = 0;
};

struct ControllerView {
    std::string serial;
    bool open = false;   // a client holds it
    int queueWords = 0;  // channel 1's CD FIFO: frames queued behind a wait
    std::array<AxisView, vc::kAxes> axes{};
};

// The controller's state now: its clock is first caught up with the wall
// clock, as at an FT_* call, so axes move on while no client asks.
ControllerView Snapshot(const Controllers &controllers, int index, bool open);

// The motion log: a header row, then one row per sample with the time in
// seconds and every axis's position and velocity, columns named
// "SERIAL axis N pos" and "SERIAL axis N vel".
class MotionLog {
public:
    MotionLog() = default;
    ~MotionLog();
    MotionLog(const MotionLog &) = delete;
    MotionLog &operator=(const MotionLog &) = delete;

    bool Open(const std::string &path, const std::vector<ControllerView> &views, std::string &error);
    void Add(double seconds, const std::vector<ControllerView> &views);
    // Hands the rows so far to the file. At the first write error (a full
    // disk): false with `error`, and the log is closed and takes no more.
    bool Flush(std::string &error);
    bool IsOpen() const { return m_file != nullptr; }
    // A write error has cut the log short.
    bool Failed() const { return m_failed; }

private:
    std::FILE *m_file = nullptr;
    std::string m_path;
    int m_code = 0;  // errno of the first failed write
    bool m_failed = false;
};

}  // namespace velmo::simulator
