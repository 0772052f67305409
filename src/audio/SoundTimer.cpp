/*
 * Runs the tick on a thread of its own: Run waits for the next deadline, ticks with the mutex
 * released, and leaves the loop once the destructor sets m_stopping under the mutex and notifies.
 */
#include "audio/SoundTimer.h"

namespace Audio {

SoundTimer::SoundTimer(std::chrono::milliseconds period, std::function<void()> tick)
    : m_period(period), m_tick(std::move(tick)), m_thread(&SoundTimer::Run, this) {}

SoundTimer::~SoundTimer() {
    {
        std::lock_guard lock(m_mutex);
        m_stopping = true;
    }
    m_wake.notify_one();
    m_thread.join();
}

void SoundTimer::Run() {
    auto next = std::chrono::steady_clock::now() + m_period;
    std::unique_lock lock(m_mutex);
    // The predicate makes an early or spurious wake wait again until the deadline or the stop
    // flag.
    while (!m_wake.wait_until(lock, next, [this] { return m_stopping; })) {
        lock.unlock();
        m_tick();
        lock.lock();
        next += m_period;
        const auto now = std::chrono::steady_clock::now();
        if (next < now) next = now + m_period;
    }
}

}  // namespace Audio
