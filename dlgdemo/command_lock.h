// command_lock.h - the lock that serialises every call into the library.
#pragma once

#include <atomic>
#include <mutex>
#include <thread>

namespace dlgdemo {

// A plain non-recursive mutex that also knows which thread holds it, so that
// tests (and the recording library table) can see it is held exactly around
// each library call. Meets BasicLockable for std::lock_guard.
class CommandLock {
public:
    void lock() {
        m_mutex.lock();
        m_owner.store(std::this_thread::get_id(), std::memory_order_relaxed);
    }
    void unlock() {
        m_owner.store(std::thread::id(), std::memory_order_relaxed);
        m_mutex.unlock();
    }
    bool HeldByThisThread() const { return m_owner.load(std::memory_order_relaxed) == std::this_thread::get_id(); }

private:
    std::mutex m_mutex;
    std::atomic<std::thread::id> m_owner{};
};

}  // namespace dlgdemo
