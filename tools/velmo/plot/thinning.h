// Samples thinned to what a plot's width can show, in bounded memory: the
// time from a start instant is cut into buckets, and of every column only
// the minimum and the maximum in each bucket are kept. A sample beyond the
// last bucket doubles the buckets' width (neighbours merge), so that there
// are never more than the limit, however long the log.
#pragma once

#include <cstddef>
#include <vector>

namespace velmo::plot {

class Thinned {
public:
    struct Bucket {
        size_t samples = 0;
        double first = 0, last = 0;  // the times of its first and last sample
    };
    struct Extent {
        double min = 0, max = 0;
        bool minFirst = true;  // the minimum came before the maximum
    };

    Thinned(double start, size_t columns, size_t limit);

    // A sample at `time` (not before the start), one value per column.
    void Add(double time, const std::vector<double> &values);

    size_t Samples() const { return m_samples; }
    size_t Buckets() const { return m_buckets.size(); }
    const Bucket &BucketAt(size_t bucket) const { return m_buckets[bucket]; }
    // A bucket's values of `column`; meaningful where it holds samples.
    const Extent &At(size_t bucket, size_t column) const { return m_extents[bucket * m_columns + column]; }
    // The minimum and maximum of `column` over every sample.
    Extent Overall(size_t column) const;

private:
    void Widen();

    double m_start, m_width;
    size_t m_columns, m_limit;
    size_t m_samples = 0;
    std::vector<Bucket> m_buckets;
    std::vector<Extent> m_extents;  // m_columns per bucket
};

}  // namespace velmo::plot
