/*
 * Builds each motion from queued command lines and hands back the first nonzero result; for a
 * table row, RunRow couples both followers with GearFollow, then starts the master with MoveAxisTo
 * and blocks on WaitAxisDone.
 */
#include "motion_sequences.h"

#include "velmo/protocol/axis_words.h"

namespace dlgdemo {

int32_t MoveAxisTo(CommandLayer &layer, int32_t position, int16_t axis) {
    if (int32_t rc = layer.QueueWrite("tgpos", position, axis)) return rc;
    return layer.QueueWrite("mov", -1, axis);
}

int32_t WaitAxisDone(CommandLayer &layer, int16_t axis) {
    if (int32_t rc = layer.QueueWrite("waitfilt", -1, axis)) return rc;
    if (int32_t rc = layer.QueueWrite("waitequ", -1, axis)) return rc;
    return layer.QueueProfileWait(axis);
}

int32_t GearFollow(CommandLayer &layer, int16_t master, int32_t ratioQ31, int16_t axis) {
    if (int32_t rc = layer.QueueWrite("profile", velmo::kProfileGearing, axis)) return rc;
    if (int32_t rc = layer.QueueWrite("follow", master, axis)) return rc;
    // Goes out as text because the value is a name, not a number.
    if (int32_t rc = layer.QueueWriteText("gear", "&pos", axis)) return rc;
    return layer.QueueWrite("ratio", ratioQ31, axis);
}

}  // namespace dlgdemo
