// What the controller holds after power-on, and its fixed readings.
#include "machine.h"
#include "param_addresses.h"

namespace velmo::vc {

namespace {

struct Word {
    int address;
    int words;  // 1 or 2
    uint32_t value;
};

void Put(ParamMemory &memory, int axis, const Word &w) {
    if (w.words == 2)
        memory.Set32(axis, w.address, w.value);
    else
        memory.Set(axis, w.address, uint16_t(w.value));
}

// Speeds in counts per second, accelerations in counts per second².
constexpr Word kAxisDefaults[] = {
    {param::kMaxvel, 2, 20000},     {param::kAccel, 2, 100000},        {param::kProfile, 1, kProfilePointToPoint},
    {param::kGear, 1, param::kPos},                                     // follow the master's `pos`
    {param::kRatio, 2, 0x7FFFFFFF},                                     // 1:1
    {param::kLowvel, 2, 5000},      {param::kJogscale, 2, 0x40000000},  // half of maxvel
};

constexpr Word kGlobalDefaults[] = {
    {param::kWaitfilt, 1, 0xFFFF},
    {param::kWaitequ, 1, 0xFFFF},
};

constexpr Word kFixedReadings[] = {
    {NamedAddress("naxis"), 1, 8},          {NamedAddress("fwversion"), 1, 0x0100},  // 1.00
    {NamedAddress("sysclk"), 2, 100000000},                                          // 100 MHz
    {NamedAddress("clkdiv"), 1, 25000},  // sysclk periods per servo tick (250 µs)
    {NamedAddress("runtime"), 1, 6000},  // sysclk periods the servo loop takes per tick
    {NamedAddress("xcycle"), 1, 1},      // servo ticks per event-program cycle
};

}  // namespace

void Machine::PowerOn() {
    m_delayRunning = false;
    for (int axis = 0; axis < ParamMemory::kAxes; ++axis) {
        Axis &a = m_axes[axis];
        a = Axis{};
        a.p = m_settings[axis].powerOnPosition;
        for (const Word &w : kAxisDefaults) Put(m_memory, axis, w);
        m_memory.Set32(axis, param::kTgpos, uint32_t(m_settings[axis].powerOnPosition));
        Publish(axis);
    }
    for (const Word &w : kGlobalDefaults) Put(m_memory, 0, w);
    PutFixedReadings();
}

void Machine::PutFixedReadings() {
    for (const Word &w : kFixedReadings) Put(m_memory, 0, w);
}

bool Machine::SetSettings(int axis, const AxisSettings &s) {
    if (axis < 0 || axis >= ParamMemory::kAxes) return false;
    if (s.negativeEnd > s.positiveEnd) return false;
    if (s.powerOnPosition < s.negativeEnd || s.powerOnPosition > s.positiveEnd) return false;
    m_settings[axis] = s;
    return true;
}

}  // namespace velmo::vc
