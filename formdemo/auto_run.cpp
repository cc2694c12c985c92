/*
 * Drives the three axes through the rows of a grid, one axis after another: each move is waited
 * for before the next axis starts. The session's RunStopped flag is the only regular way out; a
 * failed line also ends the run.
 */
#include "auto_run.h"

namespace formdemo {

void RunPoints(Session &session, const PointGrid &grid) {
    // Row 0 is the header. The count is taken once, so rows added during the run are not visited.
    const int points = grid.rows() - 1;
    for (int16_t axis = 0; axis < 3; ++axis) session.SendWrite(QStringLiteral("wr profile 1 ") + QString::number(axis));
    if (points < 1)  // nothing to visit: the loop below would never yield
        return;
    while (!session.RunStopped) {
        for (int row = 1; row <= points; ++row) {
            if (session.RunStopped) return;
            // Stands before the cell test so that an empty row 1, which restarts without sending a
            // move, still yields on each turn.
            Session::Yield();
            // An empty cell, or a stop seen after X or Y, starts again at row 1.
            bool restart = false;
            for (int16_t axis = 0; axis < 3; ++axis) {
                const QString target = grid.text(row, axis + 1);
                if (target.isEmpty() || (axis > 0 && session.RunStopped)) {
                    restart = true;
                    break;
                }
                if (session.MoveAxisTo(target, axis) != RC_OK || session.WaitAxisDone(axis) != RC_OK) return;
            }
            if (restart) {
                // The loop's ++row makes this 1, and the test at the loop head then catches a
                // stop.
                row = 0;
                continue;
            }
            if (session.PauseAfterPoint() != RC_OK) return;
        }
    }
}

bool ShowMotionStatus(Session &session, const std::function<void(Reading, int32_t)> &show) {
    static constexpr struct {
        const char *name;
        int16_t axis;
        Reading reading;
    } kReads[] = {
        {"curvel", 0, Reading::SpeedX},  {"curvel", 1, Reading::SpeedY},  {"curvel", 2, Reading::SpeedZ},
        {"encp", 0, Reading::PositionX}, {"encp", 1, Reading::PositionY}, {"encp", 2, Reading::PositionZ},
    };
    for (const auto &read : kReads) {
        int32_t value = 0;
        if (session.ReadParam(QString::fromLatin1(read.name), read.axis, value) != RC_OK) return false;
        show(read.reading, value);
    }
    return true;
}

}  // namespace formdemo
