// The value scales of one panel: the left one (positions) and the right one
// (speeds) share one grid, with as many steps below zero and above it on
// both, so that their zeros and their grid lines coincide.
#pragma once

namespace velmo::plot {

struct Span {
    double low = 0, high = 0;
    bool present = false;  // the panel has values on this scale
};

struct Grid {
    int below = 0, above = 1;  // grid steps below and above zero
    double leftStep = 1, rightStep = 1;
    int Steps() const { return below + above; }
};

// The grid of 4 to 6 steps of 1, 2 or 5 times a power of ten that fits
// both spans and leaves the least of either unused.
Grid AlignScales(const Span &left, const Span &right);

// A step of 1, 2 or 5 times a power of ten that gives about `count` steps
// over `width` (the time axis).
double TickStep(double width, int count);

}  // namespace velmo::plot
