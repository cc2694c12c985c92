#include "command_layer.h"

#include <cstring>

namespace dlgdemo {

namespace {

// "rd %s %d"
std::string ReadLine(std::string_view name, int16_t axis) {
    return std::string("rd ").append(name).append(" ").append(std::to_string(axis));
}

// "wr %s %s %d" (and "wr %s %d %d" with the value already in decimal)
std::string WriteLine(std::string_view name, std::string_view value, int16_t axis) {
    return std::string("wr ").append(name).append(" ").append(value).append(" ").append(std::to_string(axis));
}

constexpr size_t kDescriptionBytes = 64;  // the buffer ListDevices fills

}  // namespace

int32_t CommandLayer::CountDevices(uint32_t &count) {
    count = 0;
    std::lock_guard guard(m_lock);
    return m_library.ListDevices(&count, nullptr, FT_LIST_NUMBER_ONLY);
}

int32_t CommandLayer::DescribeDevice(uint32_t index, std::string &description) {
    char buffer[kDescriptionBytes] = {};
    int32_t rc;
    {
        std::lock_guard guard(m_lock);
        // The index travels in the pointer argument, as the driver defines it.
        rc = m_library.ListDevices(reinterpret_cast<void *>(static_cast<uintptr_t>(index)), buffer,
                                   FT_LIST_BY_INDEX | FT_OPEN_BY_DESCRIPTION);
    }
    description.assign(buffer, strnlen(buffer, sizeof buffer));
    return rc;
}

int32_t CommandLayer::OpenDevice(const std::string &description) {
    std::lock_guard guard(m_lock);
    FT_HANDLE handle = nullptr;
    const int32_t rc = m_library.OpenEx(const_cast<char *>(description.c_str()), FT_OPEN_BY_DESCRIPTION, &handle);
    m_device.store(rc == 0 ? handle : nullptr);
    return rc;
}

void CommandLayer::CloseDevice() {
    std::lock_guard guard(m_lock);
    if (FT_HANDLE handle = m_device.load()) {
        m_library.Close(handle);
        m_device.store(nullptr);
    }
}

int32_t CommandLayer::ReadParam(std::string_view name, int16_t axis, int32_t &value) {
    value = 0;
    const std::string line = ReadLine(name, axis);
    std::lock_guard guard(m_lock);
    return m_library.RDParamStr(m_device.load(), line.c_str(), &value, 0);
}

int32_t CommandLayer::WriteParam(std::string_view name, int32_t value, int16_t axis) {
    return SendOnChannel0(WriteLine(name, std::to_string(value), axis));
}

int32_t CommandLayer::SendCommandLine(const std::string &line) { return SendOnChannel0(line); }

int32_t CommandLayer::QueueWrite(std::string_view name, int32_t value, int16_t axis) {
    return RepeatWhileFull(WriteLine(name, std::to_string(value), axis), false);
}

int32_t CommandLayer::QueueWriteText(std::string_view name, std::string_view valueText, int16_t axis) {
    return RepeatWhileFull(WriteLine(name, valueText, axis), false);
}

int32_t CommandLayer::QueueProfileWait(int16_t axis) {
    return RepeatWhileFull("wt proffin " + std::to_string(axis), true);
}

int32_t CommandLayer::SendOnChannel0(const std::string &line) {
    std::lock_guard guard(m_lock);
    return m_library.WRParamStr(m_device.load(), line.c_str(), 0);
}

// The lock is released between attempts so that the other thread's commands
// can pass. There is deliberately no count: the controller empties its
// command FIFO as it carries the queued motions out.
int32_t CommandLayer::RepeatWhileFull(const std::string &line, bool trigger) {
    for (;;) {
        int32_t rc;
        {
            std::lock_guard guard(m_lock);
            rc = trigger ? m_library.WTParamStr(m_device.load(), line.c_str())
                         : m_library.WRParamStr(m_device.load(), line.c_str(), 1);
        }
        if (rc != kFifoFull) return rc;
    }
}

}  // namespace dlgdemo
