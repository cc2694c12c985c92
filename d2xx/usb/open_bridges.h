// The bridge interfaces that have an open handle. An interface stays taken
// while its handle is open, also while the bridge is unplugged, so that the
// old handle finds it free when the bridge comes back.
#pragma once

#include <cstdint>
#include <mutex>
#include <set>

namespace velmo::usb {

class OpenBridges {
public:
    // False when the interface is taken already.
    bool Take(uint64_t key) {
        std::lock_guard lock(m_mutex);
        return m_keys.insert(key).second;
    }
    void Give(uint64_t key) {
        std::lock_guard lock(m_mutex);
        m_keys.erase(key);
    }

private:
    std::mutex m_mutex;  // Take runs under the hub's table lock, Give under a handle's lock
    std::set<uint64_t> m_keys;
};

}  // namespace velmo::usb
