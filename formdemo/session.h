// The state the windows share and the command routines that turn their
// actions into text command lines for velmodll.
//
// Everything runs on the window thread. Queued sends (SendWrite,
// SendTrigger) yield to the window system after every attempt, holding
// CommandLock; events served in that yield may take it again.
#pragma once

#include "recursive_lock.h"
#include "velmo_table.h"

#include <QString>

#include <cstdint>

namespace formdemo {

class Session {
public:
    explicit Session(VelmoTable velmo) : m_velmo(std::move(velmo)) {}

    // Shared state, one instance for the whole program.
    FT_HANDLE DeviceHandle = nullptr;  // null: no device connected
    bool RunStopped = true;            // false only while an automatic run goes
    int32_t PauseMicros = 1000;        // pause after each point of a run
    RecursiveLock CommandLock;

    bool Connected() const { return DeviceHandle != nullptr; }

    // The program is ending: any run stops, and from now on no routine
    // reaches the library (they answer RC_DEVICE_ERROR as for no device).
    void BeginEnding();

    const VelmoTable &velmo() const { return m_velmo; }

    // One pass of the event loop: every pending event is dispatched.
    static void Yield();

    // Command routines; each returns the code of the last library call.
    int32_t ReadParam(const QString &name, int16_t axis, int32_t &value);
    int32_t WriteParam(const QString &name, const QString &value, int16_t axis);
    int32_t SendWrite(const QString &line);
    int32_t SendTrigger(const QString &line);
    // A direct write from a window: channel flag 0, once, without the lock.
    int32_t WriteDirect(const QString &line);

    // Motion sequences: stop at the first line that does not return 0.
    int32_t MoveAxisTo(const QString &position, int16_t axis);
    int32_t WaitAxisDone(int16_t axis);
    int32_t PauseAfterPoint();

private:
    template <typename Call>
    int32_t SendQueued(Call call);

    VelmoTable m_velmo;
    bool m_ending = false;
};

}  // namespace formdemo
