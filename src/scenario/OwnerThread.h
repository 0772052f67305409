// The thread that created a main-thread service. Read marks and history lines are written on
// the main thread only; the services refuse a write from any other thread (the read-ahead
// worker above all) instead of racing the main thread's readers.
#pragma once

#include <thread>

namespace Scenario {

class OwnerThread {
public:
    bool IsCurrent() const { return std::this_thread::get_id() == m_id; }

private:
    std::thread::id m_id = std::this_thread::get_id();
};

}  // namespace Scenario
