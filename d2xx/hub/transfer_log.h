// A record of FT_* calls, kept to its last kCapacity entries so that a
// program streaming for hours does not grow it without bound.
#pragma once

#include "hub/backend.h"

#include <cstddef>
#include <deque>
#include <vector>

namespace velmo::hub {

class TransferLog {
public:
    static constexpr std::size_t kCapacity = 100000;

    void Add(Transfer transfer) {
        if (m_entries.size() == kCapacity) m_entries.pop_front();
        m_entries.push_back(std::move(transfer));
    }
    std::vector<Transfer> Entries() const { return {m_entries.begin(), m_entries.end()}; }
    void Clear() { m_entries.clear(); }

private:
    std::deque<Transfer> m_entries;
};

inline Transfer MakeTransfer(Call call, FT_HANDLE handle = nullptr) {
    Transfer t;
    t.call = call;
    t.handle = handle;
    return t;
}

// Calls on handles that belong to no device: the stray log (its own lock),
// then the trace. AddStray only logs, for a backend whose device vanished
// under an open handle (the hub traces that call itself).
void RecordStray(const Transfer &transfer);
void AddStray(const Transfer &transfer);

// Hands the record of a call to the trace sink, when one is set.
void Trace(const Transfer &transfer);
// The record of a call on an open device: its own log, then the trace.
inline void Record(OpenDevice &device, const Transfer &transfer) {
    device.Record(transfer);
    Trace(transfer);
}
// The record of a call without a handle (a failed open, a faulted listing).
inline void Record(Backend &backend, const ListedDevice &device, const Transfer &transfer) {
    backend.Record(device, transfer);
    Trace(transfer);
}

}  // namespace velmo::hub
