/*
 * Folds time-ordered samples into per-bucket extents. Add() finds a sample's bucket from its time
 * and calls Widen() while that bucket would lie past the limit; Merge() joins extents for both of
 * them and for Overall(). m_buckets and m_extents must be resized together, and samples must come
 * in time order, because minFirst and the bucket times rest on it.
 */
#include "thinning.h"

#include <cmath>

namespace velmo::plot {
namespace {

// The first width: far below any log's sample spacing; each widening
// halves the buckets, so starting small costs a few passes at most.
constexpr double kFirstWidth = 1e-6;

// `later` folded into `earlier`, which it follows in time.
void Merge(Thinned::Extent &earlier, const Thinned::Extent &later) {
    const bool minLater = later.min < earlier.min;
    const bool maxLater = later.max > earlier.max;
    // Ties keep the earlier extreme. Folding 1..4 into 2..5 takes only the minimum from the later
    // extent, so the result is 1..5 with the maximum first.
    if (minLater && maxLater) {
        earlier.minFirst = later.minFirst;
    } else if (minLater) {
        earlier.minFirst = false;
    } else if (maxLater) {
        earlier.minFirst = true;
    }
    if (minLater) earlier.min = later.min;
    if (maxLater) earlier.max = later.max;
}

}  // namespace

Thinned::Thinned(double start, size_t columns, size_t limit)
    : m_start(start), m_width(kFirstWidth), m_columns(columns), m_limit(limit < 2 ? 2 : limit) {}

void Thinned::Widen() {
    m_width *= 2;
    const size_t merged = (m_buckets.size() + 1) / 2;
    // Bucket `to` is made of 2·to and 2·to + 1, both read before it is written.
    for (size_t to = 0; to < merged; ++to) {
        const size_t a = 2 * to, b = a + 1;
        const bool bHeld = b < m_buckets.size() && m_buckets[b].samples != 0;
        if (m_buckets[a].samples == 0) {
            if (!bHeld) {
                m_buckets[to] = {};
                continue;
            }
            // Only the second half holds samples, so it is copied whole: merging it into an empty
            // bucket's zeros would invent values.
            m_buckets[to] = m_buckets[b];
            for (size_t c = 0; c < m_columns; ++c) m_extents[to * m_columns + c] = m_extents[b * m_columns + c];
            continue;
        }
        Bucket bucket = m_buckets[a];
        for (size_t c = 0; c < m_columns; ++c) {
            Extent extent = m_extents[a * m_columns + c];
            if (bHeld) Merge(extent, m_extents[b * m_columns + c]);
            m_extents[to * m_columns + c] = extent;
        }
        if (bHeld) {
            bucket.samples += m_buckets[b].samples;
            bucket.last = m_buckets[b].last;
        }
        m_buckets[to] = bucket;
    }
    m_buckets.resize(merged);
    m_extents.resize(merged * m_columns);
}

void Thinned::Add(double time, const std::vector<double> &values) {
    double index = std::floor((time - m_start) / m_width);
    // With a limit of 4 and the first width, a sample 5.5 us after the start has index 5; one
    // widening makes that 2.
    while (index >= double(m_limit)) {
        Widen();
        index = std::floor((time - m_start) / m_width);
    }
    const size_t bucket = index < 0 ? 0 : size_t(index);
    if (bucket >= m_buckets.size()) {
        m_buckets.resize(bucket + 1);
        m_extents.resize((bucket + 1) * m_columns);
    }
    Bucket &b = m_buckets[bucket];
    // The sample count is raised only after this loop, so that every column of a first sample
    // replaces the default extent instead of merging with its zeros.
    for (size_t c = 0; c < m_columns; ++c) {
        Extent &extent = m_extents[bucket * m_columns + c];
        const Extent sample{values[c], values[c], true};
        if (b.samples == 0) {
            extent = sample;
        } else {
            Merge(extent, sample);
        }
    }
    if (b.samples == 0) b.first = time;
    b.last = time;
    ++b.samples;
    ++m_samples;
}

Thinned::Extent Thinned::Overall(size_t column) const {
    Extent overall;
    bool any = false;
    for (size_t b = 0; b < m_buckets.size(); ++b) {
        // An empty bucket's extent is 0..0, which would pull a column of 5..9 down to a minimum of
        // 0.
        if (m_buckets[b].samples == 0) continue;
        if (any) {
            Merge(overall, At(b, column));
        } else {
            overall = At(b, column);
            any = true;
        }
    }
    return overall;
}

}  // namespace velmo::plot
