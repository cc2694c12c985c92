#include "point_run.h"

#include "conversions.h"
#include "motion_sequences.h"
#include "velmo/protocol/axis_words.h"

#include <algorithm>
#include <array>
#include <cstdlib>
#include <thread>

namespace dlgdemo {

namespace {

constexpr int kAxes = 3;
using Axes = std::array<int32_t, kAxes>;

// X if its displacement is not smaller than either other, else Y if not
// smaller than Z, else Z: ties go to X first, then to Y.
int16_t MasterAxis(const Axes &d) {
    const auto magnitude = [&](int axis) { return std::llabs(int64_t{d[static_cast<size_t>(axis)]}); };
    if (magnitude(0) >= magnitude(1) && magnitude(0) >= magnitude(2)) return 0;
    return magnitude(1) >= magnitude(2) ? 1 : 2;
}

// A row with an empty cell holds no point.
bool IsEmptyRow(const PointTexts &texts) {
    return std::any_of(texts.begin(), texts.end(), [](const QString &text) { return text.isEmpty(); });
}

// The followers of each master, in the order they are coupled.
constexpr std::array<std::array<int16_t, 2>, kAxes> kFollowers{{{1, 2}, {0, 2}, {1, 0}}};

// Sends one row; 0 or the first failing result.
int32_t RunRow(CommandLayer &layer, const Axes &target, const Axes &d) {
    const int16_t m = MasterAxis(d);
    const auto at = [](const Axes &a, int axis) { return a[static_cast<size_t>(axis)]; };
    for (int16_t follower : kFollowers[static_cast<size_t>(m)]) {
        if (int32_t rc = GearFollow(layer, m, GearRatioQ31(at(d, follower), at(d, m)), follower)) return rc;
    }
    if (int32_t rc = layer.QueueWrite("profile", velmo::kProfilePointToPoint, m)) return rc;
    if (int32_t rc = MoveAxisTo(layer, at(target, m), m)) return rc;
    return WaitAxisDone(layer, m);
}

}  // namespace

bool RunPoints(CommandLayer &layer, const PointSource &points) {
    // The rows of the table at the start. Leaving the last row in the cell
    // editor appends an empty one, so a table typed in with Enter ends in an
    // empty row; a point typed into that row during the run is one added
    // during it, as are rows appended after it.
    const int rows = points.RowCount();
    const int lastRow = IsEmptyRow(points.Row(rows - 1)) ? rows - 2 : rows - 1;
    Axes previous{};
    for (int16_t axis = 0; axis < kAxes; ++axis) layer.ReadParam("pos", axis, previous[static_cast<size_t>(axis)]);
    if (!layer.RunActive()) return true;

    int row = 1;
    for (;;) {
        if (row > lastRow) {
            if (!layer.RunActive()) return true;
            row = 1;
            continue;
        }
        if (!layer.RunActive()) return true;

        const PointTexts texts = points.Row(row);
        if (IsEmptyRow(texts)) {
            row = 1;  // an empty cell ends the pass without sending anything
            std::this_thread::yield();
            continue;
        }
        Axes target{}, d{};
        for (size_t axis = 0; axis < kAxes; ++axis) {
            target[axis] = ParseCellNumber(texts[axis]);
            d[axis] = static_cast<int32_t>(static_cast<uint32_t>(previous[axis]) - static_cast<uint32_t>(target[axis]));
        }
        previous = target;
        if (RunRow(layer, target, d) != 0) return false;
        ++row;
    }
}

bool RunWorker(CommandLayer &layer, const PointSource &points) {
    for (int16_t axis = 0; axis < kAxes; ++axis) layer.WriteParam("profile", velmo::kProfilePointToPoint, axis);
    const bool ok = RunPoints(layer, points);
    layer.SetRunActive(false);
    return ok;
}

}  // namespace dlgdemo
