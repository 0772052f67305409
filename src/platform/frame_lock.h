// The lock under which a streaming thread writes a picture into a texture and the main thread
// draws it. The streaming side locks Mutex() around each write; the main thread locks the
// FrameLock itself (it is BasicLockable), which also notes the holding thread, so the device
// can check that a texture written this way is drawn only under its lock (platform/check.h).
#pragma once

#include <atomic>
#include <mutex>
#include <thread>

namespace Platform {

class FrameLock {
public:
    void lock() {
        m_mutex.lock();
        m_holder.store(std::this_thread::get_id(), std::memory_order_relaxed);
    }
    void unlock() {
        m_holder.store(std::thread::id(), std::memory_order_relaxed);
        m_mutex.unlock();
    }
    // For the streaming side, which does not note itself.
    std::mutex& Mutex() { return m_mutex; }
    // Whether this thread holds it through lock().
    bool IsHeldHere() const {
        return m_holder.load(std::memory_order_relaxed) == std::this_thread::get_id();
    }

private:
    std::mutex m_mutex;
    std::atomic<std::thread::id> m_holder{};
};

}  // namespace Platform
