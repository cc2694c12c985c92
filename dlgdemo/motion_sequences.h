// motion_sequences.h - the three queued motion sequences that the buttons
// and the automatic run are built from. Each sends its lines on command
// channel 1 in order and stops at the first result that is not 0.
#pragma once

#include "command_layer.h"

namespace dlgdemo {

// wr tgpos <position> <axis>; wr mov -1 <axis>
int32_t MoveAxisTo(CommandLayer &layer, int32_t position, int16_t axis);
// wr waitfilt -1 <axis>; wr waitequ -1 <axis>; wt proffin <axis>
int32_t WaitAxisDone(CommandLayer &layer, int16_t axis);
// wr profile 3 <axis>; wr follow <master> <axis>; wr gear &pos <axis>; wr ratio <q31> <axis>
int32_t GearFollow(CommandLayer &layer, int16_t master, int32_t ratioQ31, int16_t axis);

}  // namespace dlgdemo
