#include "snapshot.h"

#include "velmo/protocol/params.h"
#include "velmo_virtual.h"

#include <cerrno>
#include <cstdio>
#include <cstring>

namespace velmo::simulator {
namespace {

// The words the table and the log show, per axis.
constexpr int kPos = NamedAddress("pos");        // two words
constexpr int kCurvel = NamedAddress("curvel");  // two words
constexpr int kTgpos = NamedAddress("tgpos");    // two words
constexpr int kStatus = NamedAddress("status");
constexpr int kError = NamedAddress("error");

}  // namespace

ControllerView Snapshot(const Controllers &controllers, int index, bool open) {
    const vc::DeviceId id = controllers.Id(index);
    // Setting the mode it already has catches the clock up.
    vc::SetClockMode(id, vc::ClockMode::RealTime);
    ControllerView view;
    view.serial = controllers.Serial(index);
    view.open = open;
    view.queueWords = vc::CdFifoWords(id, 1);
    for (int a = 0; a < vc::kAxes; ++a) {
        AxisView &axis = view.axes[size_t(a)];
        axis.position = int32_t(vc::GetParam32(id, a, kPos));
        axis.velocity = int32_t(vc::GetParam32(id, a, kCurvel));
        axis.target = int32_t(vc::GetParam32(id, a, kTgpos));
        axis.status = vc::GetParam(id, a, kStatus);
        axis.error = vc::GetParam(id, a, kError);
    }
    return view;
}

bool MotionLog::Open(const std::string &path, const std::vector<ControllerView> &views, std::string &error) {
    m_file.open(path, std::ios::trunc);
    if (!m_file) {
        error = path + ": " + std::strerror(errno);
        return false;
    }
    m_file << "time s";
    for (const ControllerView &v : views)
        for (int a = 0; a < vc::kAxes; ++a)
            m_file << ',' << v.serial << " axis " << a << " pos," << v.serial << " axis " << a << " vel";
    m_file << '\n';
    return true;
}

void MotionLog::Add(double seconds, const std::vector<ControllerView> &views) {
    char time[32];
    std::snprintf(time, sizeof time, "%.4f", seconds);
    m_file << time;
    for (const ControllerView &v : views)
        for (const AxisView &axis : v.axes) m_file << ',' << axis.position << ',' << axis.velocity;
    m_file << '\n';
}

}  // namespace velmo::simulator
