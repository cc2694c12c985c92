#include "scales.h"

#include <algorithm>
#include <cmath>

namespace velmo::plot {
namespace {

// The smallest of 1, 2 and 5 times a power of ten that is at least `value`.
double NiceAtLeast(double value) {
    if (!(value > 0)) return 1;
    const double power = std::pow(10.0, std::floor(std::log10(value)));
    for (double m : {1.0, 2.0, 5.0, 10.0})
        if (m * power >= value * (1 - 1e-12)) return m * power;
    return 10 * power;
}

// The step that fits `span` into `below` steps under zero and `above` over
// it; 0 when it cannot (data under zero and no step there).
double StepFor(const Span &span, int below, int above) {
    const double low = std::min(span.low, 0.0), high = std::max(span.high, 0.0);
    if ((low < 0 && below == 0) || (high > 0 && above == 0)) return 0;
    double need = 0;
    if (low < 0) need = std::max(need, -low / below);
    if (high > 0) need = std::max(need, high / above);
    return NiceAtLeast(need);
}

// How much of the grid's height the span fills.
double Fill(const Span &span, double step, int steps) {
    const double low = std::min(span.low, 0.0), high = std::max(span.high, 0.0);
    return high > low ? (high - low) / (step * steps) : 1;
}

}  // namespace

Grid AlignScales(const Span &left, const Span &right) {
    Grid best;
    double bestFill = -1;
    for (int steps = 4; steps <= 6; ++steps) {
        for (int below = 0; below <= steps; ++below) {
            Grid grid{below, steps - below, 1, 1};
            double fill = 1;
            bool fits = true;
            for (const auto &[span, step] : {std::pair{&left, &grid.leftStep}, std::pair{&right, &grid.rightStep}}) {
                if (!span->present) continue;
                *step = StepFor(*span, grid.below, grid.above);
                fits = fits && *step > 0;
                if (fits) fill = std::min(fill, Fill(*span, *step, steps));
            }
            // A fuller grid wins; of equal ones the one with fewer steps.
            if (fits && fill > bestFill + 1e-9) {
                best = grid;
                bestFill = fill;
            }
        }
    }
    return best;
}

double TickStep(double width, int count) { return NiceAtLeast(width / count); }

}  // namespace velmo::plot
