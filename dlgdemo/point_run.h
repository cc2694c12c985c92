// point_run.h - the automatic run over the point table.
//
// The run brings X, Y and Z to each row's coordinates together: the axis
// with the largest displacement (the master) moves to its target and the two
// others follow it by electronic gearing with the ratios of the
// displacements. It runs on a worker thread and touches no widget.
#pragma once

#include "command_layer.h"
#include "point_rows.h"

namespace dlgdemo {

// Goes through the rows again and again while RunActive holds. A pass covers
// the point rows of the table at the start: 1 to row count - 1, or to row
// count - 2 when the last row then held no point. A row with an empty cell
// ends the pass early. Returns false when a queued line fails, true when the
// run was stopped between rows.
bool RunPoints(CommandLayer &layer, const PointSource &points);

// The worker's body: profile 1 on X, Y and Z, then RunPoints. Clears
// RunActive before it returns RunPoints' result.
bool RunWorker(CommandLayer &layer, const PointSource &points);

}  // namespace dlgdemo
