/*
 * Copies each axis's motion words and status from a virtual controller into plain structs, and
 * writes series of those structs to a CSV file. Snapshot fills one view per controller; MotionLog
 * takes a vector of such views, first for the header, then for each row. A write error seen while
 * adding a row is only remembered in m_code; Flush acts on it, reports it and closes the file.
 */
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

MotionLog::~MotionLog() {
    if (m_file != nullptr) std::fclose(m_file);
}

// The header's columns follow the order of `views`, and Add writes its numbers by position alone,
// so later calls must pass the same controllers in the same order.
bool MotionLog::Open(const std::string &path, const std::vector<ControllerView> &views, std::string &error) {
    m_file = std::fopen(path.c_str(), "w");
    if (m_file == nullptr) {
        error = path + ": " + std::strerror(errno);
        return false;
    }
    m_path = path;
    std::fputs("time s", m_file);
    for (const ControllerView &v : views)
        for (int a = 0; a < vc::kAxes; ++a)
            std::fprintf(m_file, ",%s axis %d pos,%s axis %d vel", v.serial.c_str(), a, v.serial.c_str(), a);
    std::fputc('\n', m_file);
    return true;
}

// Needs an open file: m_file is used without a test, and Flush sets it to null after a write
// error, so check IsOpen first.
void MotionLog::Add(double seconds, const std::vector<ControllerView> &views) {
    std::fprintf(m_file, "%.4f", seconds);
    for (const ControllerView &v : views)
        for (const AxisView &axis : v.axes) std::fprintf(m_file, ",%d,%d", int(axis.position), int(axis.velocity));
    std::fputc('\n', m_file);
    // A full buffer is written out on the way: keep the first error's cause.
    if (m_code == 0 && std::ferror(m_file)) m_code = errno != 0 ? errno : EIO;
}

bool MotionLog::Flush(std::string &error) {
    if (m_file == nullptr) return true;
    // Cleared so that an errno left by an earlier call is not taken for the cause of this flush;
    // EIO stands in when none is set.
    errno = 0;
    if (std::fflush(m_file) != 0 && m_code == 0) m_code = errno != 0 ? errno : EIO;
    if (m_code == 0 && std::ferror(m_file)) m_code = EIO;
    if (m_code == 0) return true;
    error = m_path + ": " + std::strerror(m_code) + "; the log ends here";
    std::fclose(m_file);
    // Keeps the destructor from closing the same file twice.
    m_file = nullptr;
    m_failed = true;
    return false;
}

}  // namespace velmo::simulator
