// What the simulator shows of its controllers: a snapshot of every axis
// (drawn by live_table.h) and the CSV motion log.
#pragma once

#include "controllers.h"

#include <array>
#include <fstream>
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
    bool Open(const std::string &path, const std::vector<ControllerView> &views, std::string &error);
    void Add(double seconds, const std::vector<ControllerView> &views);
    void Flush() { m_file.flush(); }
    bool IsOpen() const { return m_file.is_open(); }

private:
    std::ofstream m_file;
};

}  // namespace velmo::simulator
