// The command lock: recursive, because the window thread takes it again in
// events dispatched while a queued send yields with the lock held.
#pragma once

#include <mutex>

namespace formdemo {

class RecursiveLock {
public:
    void lock() {
        m_mutex.lock();
        ++m_depth;
    }
    void unlock() {
        --m_depth;
        m_mutex.unlock();
    }
    // How often the owning thread holds it now; read by that thread only.
    int depth() const { return m_depth; }

private:
    std::recursive_mutex m_mutex;
    int m_depth = 0;
};

}  // namespace formdemo
