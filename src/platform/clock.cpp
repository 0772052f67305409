/*
 * Supplies engine time. GetMilliseconds answers from a ManualClock when one is installed in the
 * shared atomic pointer, and otherwise from the steady clock.
 */
#include "platform/clock.h"

#include <cassert>
#include <chrono>

namespace Platform {
namespace {
std::atomic<ManualClock*> g_manual{nullptr};
}

std::uint32_t GetMilliseconds() {
    if (const ManualClock* manual = g_manual.load()) return manual->Now();
    const auto since = std::chrono::steady_clock::now().time_since_epoch();
    // The cast keeps the low 32 bits, which gives the wrap modulo 2^32.
    return static_cast<std::uint32_t>(
        std::chrono::duration_cast<std::chrono::milliseconds>(since).count());
}

ManualClock::ManualClock(std::uint32_t start) : m_now(start) {
    ManualClock* expected = nullptr;
    const bool installed = g_manual.compare_exchange_strong(expected, this);
    assert(installed && "only one ManualClock may be installed at a time");
    (void)installed;
}

ManualClock::~ManualClock() { g_manual.store(nullptr); }

}  // namespace Platform
