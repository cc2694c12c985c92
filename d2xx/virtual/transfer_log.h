// A record of FT_* calls, kept to its last `capacity` entries so that a
// program streaming for hours does not grow it without bound. Capacity 0
// keeps none: the hub then builds no record of the calls for it.
#pragma once

#include "velmo_virtual.h"

#include <atomic>
#include <cstddef>
#include <deque>
#include <vector>

namespace velmo::vc {

using d2xx::Transfer;

class TransferLog {
public:
    // Read without the owner's lock, by the hub at each call.
    bool On() const { return m_capacity.load(std::memory_order_relaxed) > 0; }
    void SetCapacity(std::size_t entries) {
        m_capacity.store(entries, std::memory_order_relaxed);
        while (m_entries.size() > entries) m_entries.pop_front();
        if (entries == 0) m_entries = {};
    }
    void Add(const Transfer &transfer) {
        const std::size_t capacity = m_capacity.load(std::memory_order_relaxed);
        if (capacity == 0) return;
        if (m_entries.size() == capacity) m_entries.pop_front();
        m_entries.push_back(transfer);
    }
    std::vector<Transfer> Entries() const { return {m_entries.begin(), m_entries.end()}; }
    void Clear() { m_entries.clear(); }

private:
    std::atomic<std::size_t> m_capacity{kDefaultLogCapacity};
    std::deque<Transfer> m_entries;
};

// The log of calls on handles that belong to no device, of every backend
// (the hub hands them to the virtual backend too), and of a removed
// controller's open handle. Has a lock of its own.
void AddStray(const Transfer &transfer);

}  // namespace velmo::vc
