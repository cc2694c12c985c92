// A record of FT_* calls, kept to its last kCapacity entries so that a
// program streaming for hours does not grow it without bound.
#pragma once

#include "velmo_virtual.h"

#include <cstddef>
#include <deque>
#include <vector>

namespace velmo::hub {

class TransferLog {
public:
    static constexpr std::size_t kCapacity = 100000;

    void Add(vc::Transfer transfer) {
        if (m_entries.size() == kCapacity) m_entries.pop_front();
        m_entries.push_back(std::move(transfer));
    }
    std::vector<vc::Transfer> Entries() const { return {m_entries.begin(), m_entries.end()}; }
    void Clear() { m_entries.clear(); }

private:
    std::deque<vc::Transfer> m_entries;
};

inline vc::Transfer MakeTransfer(vc::Call call, FT_HANDLE handle = nullptr) {
    vc::Transfer t;
    t.call = call;
    t.handle = handle;
    return t;
}

// Calls on handles that belong to no device.
void RecordStray(vc::Transfer transfer);

}  // namespace velmo::hub
