// The automatic run over the point table, and the motion display.
#pragma once

#include "point_grid.h"
#include "session.h"

#include <cstdint>
#include <functional>

namespace formdemo {

// Queues, for every point row, move and wait of X, of Y, of Z and the pause,
// until session.RunStopped turns true or a line fails. An empty cell starts
// again at row 1. Yields at the head of each row and after every line.
void RunPoints(Session &session, const PointGrid &grid);

// The six readings of the display, in the order they are read.
enum class Reading { SpeedX, SpeedY, SpeedZ, PositionX, PositionY, PositionZ };

// Reads curvel then encp of X, Y, Z, showing each value as it comes; stops
// at the first failed read. Returns whether all six were read.
bool ShowMotionStatus(Session &session, const std::function<void(Reading, int32_t)> &show);

}  // namespace formdemo
