/*
 * Turns the windows' requests into text lines and passes them to the library functions in m_velmo.
 * Direct writes go out once, while queued writes and triggers are repeated as long as the library
 * reports a full command FIFO. The motion sequences chain queued sends and return the first code
 * that is not RC_OK. Since queued sends dispatch events, other handlers can run in the middle of a
 * sequence.
 */
#include "session.h"

#include <QByteArray>
#include <QCoreApplication>

#include <mutex>

namespace formdemo {
namespace {

constexpr int kChannel0 = 0;
constexpr int kChannel1 = -1;  // every bit set: the library's command channel 1

// Lines are handed over in the system's code page, zero-terminated.
QByteArray Bytes(const QString &line) { return line.toLocal8Bit(); }

QString Axis(int16_t axis) { return QString::number(axis); }

}  // namespace

void Session::BeginEnding() {
    m_ending = true;
    // SendQueued checks m_ending only on entry, so RunStopped is what ends a retry loop whose
    // Yield led here.
    RunStopped = true;
}

void Session::Yield() { QCoreApplication::processEvents(); }

int32_t Session::ReadParam(const QString &name, int16_t axis, int32_t &value) {
    // Cleared before the early return, so a caller that ignores the code gets 0.
    value = 0;
    if (m_ending) return RC_DEVICE_ERROR;
    const QByteArray line = Bytes(QStringLiteral("rd ") + name + u' ' + Axis(axis));
    std::lock_guard guard(CommandLock);
    return m_velmo.RDParamStr(DeviceHandle, line.constData(), &value, kChannel0);
}

int32_t Session::WriteParam(const QString &name, const QString &value, int16_t axis) {
    // The value comes before the axis: "profile", "1" and axis 2 give "wr profile 1 2".
    return WriteDirect(QStringLiteral("wr ") + name + u' ' + value + u' ' + Axis(axis));
}

int32_t Session::WriteDirect(const QString &line) {
    if (m_ending) return RC_DEVICE_ERROR;
    return m_velmo.WRParamStr(DeviceHandle, Bytes(line).constData(), kChannel0);
}

template <typename Call>
int32_t Session::SendQueued(Call call) {
    if (m_ending) return RC_DEVICE_ERROR;
    std::lock_guard guard(CommandLock);
    int32_t rc;
    // The body runs at least once, even with RunStopped set, so sends outside an automatic run get
    // one attempt and may return RC_COMMAND_FIFO_FULL.
    do {
        rc = call();
        Yield();
    } while (rc == RC_COMMAND_FIFO_FULL && !RunStopped);
    return rc;
}

int32_t Session::SendWrite(const QString &line) {
    // The lambda refers to these bytes on every retry, so they must live until SendQueued returns.
    const QByteArray bytes = Bytes(line);
    return SendQueued([&] { return m_velmo.WRParamStr(DeviceHandle, bytes.constData(), kChannel1); });
}

int32_t Session::SendTrigger(const QString &line) {
    const QByteArray bytes = Bytes(line);
    return SendQueued([&] { return m_velmo.WTParamStr(DeviceHandle, bytes.constData()); });
}

int32_t Session::MoveAxisTo(const QString &position, int16_t axis) {
    const int32_t rc = SendWrite(QStringLiteral("wr tgpos ") + position + u' ' + Axis(axis));
    // Without an accepted target no mov line follows. Position "500" on axis 1 gives "wr tgpos 500
    // 1", then "wr mov -1 1".
    if (rc != RC_OK) return rc;
    return SendWrite(QStringLiteral("wr mov -1 ") + Axis(axis));
}

int32_t Session::WaitAxisDone(int16_t axis) {
    // Both wait settings must be accepted before the wt line that follows them is sent.
    int32_t rc = SendWrite(QStringLiteral("wr waitfilt ffffh"));
    if (rc == RC_OK) rc = SendWrite(QStringLiteral("wr waitequ ffffh"));
    if (rc == RC_OK) rc = SendTrigger(QStringLiteral("wt proffin ") + Axis(axis));
    return rc;
}

int32_t Session::PauseAfterPoint() {
    // PauseMicros is read at each call, so a newly applied pause counts from the next point on.
    int32_t rc = SendWrite(QStringLiteral("wr delayus ") + QString::number(PauseMicros));
    if (rc == RC_OK) rc = SendWrite(QStringLiteral("wr waitfilt 1h"));
    if (rc == RC_OK) rc = SendWrite(QStringLiteral("wr waitequ 1h"));
    if (rc == RC_OK) rc = SendTrigger(QStringLiteral("wt delayout"));
    return rc;
}

}  // namespace formdemo
