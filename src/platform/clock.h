// The millisecond clock.
//
// `GetMilliseconds` is the engine's one time source: unsigned 32-bit milliseconds since an
// arbitrary start, wrapping modulo 2^32 (about every 49.7 days), so every user must compare
// times by unsigned difference. Tests replace it with a `ManualClock` and step it by hand.
// Thread-safe.
#pragma once

#include <atomic>
#include <cstdint>

namespace Platform {

std::uint32_t GetMilliseconds();

// While alive, `GetMilliseconds` answers this clock's value instead of real time.
// One at a time; for tests.
class ManualClock {
public:
    explicit ManualClock(std::uint32_t start = 0);
    ~ManualClock();
    ManualClock(const ManualClock&) = delete;
    ManualClock& operator=(const ManualClock&) = delete;

    void Set(std::uint32_t now) { m_now.store(now); }
    void Advance(std::uint32_t ms) { m_now.fetch_add(ms); }
    std::uint32_t Now() const { return m_now.load(); }

private:
    std::atomic<std::uint32_t> m_now;
};

}  // namespace Platform
