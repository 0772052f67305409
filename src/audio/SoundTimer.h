// The sound manager's periodic timer: its own thread calls the tick every period.
//
// Ticks keep to a fixed schedule (start + n periods); after a stall the missed ticks are
// dropped rather than run back to back, since each tick already catches up with the state
// of the sounds. The destructor stops the thread and waits for a running tick to end, so
// whatever the tick touches must outlive the timer.
#pragma once

#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <thread>

namespace Audio {

class SoundTimer {
public:
    SoundTimer(std::chrono::milliseconds period, std::function<void()> tick);
    ~SoundTimer();
    SoundTimer(const SoundTimer&) = delete;
    SoundTimer& operator=(const SoundTimer&) = delete;

private:
    void Run();

    const std::chrono::milliseconds m_period;
    const std::function<void()> m_tick;
    std::mutex m_mutex;
    std::condition_variable m_wake;
    bool m_stopping = false;  // guarded by m_mutex
    std::thread m_thread;     // last: starts once the rest is ready
};

}  // namespace Audio
