#include "times/FPSManager.h"

#include <algorithm>
#include <cmath>

#include "platform/clock.h"

namespace Times {

namespace {
constexpr int kFallbackFramesPerSecond = 60;
}

FPSManager::FPSManager() : m_framesThisSecond(0), m_secondStart(0), m_referenceTime(0) {
    SetPeriod(16.67f);
}

bool FPSManager::Start(int framesPerSecond) {
    const bool valid = framesPerSecond > 0;
    SetPeriod(static_cast<float>(1000.0 / (valid ? framesPerSecond : kFallbackFramesPerSecond)));
    m_framesThisSecond = 0;
    m_secondStart = m_referenceTime = Platform::GetMilliseconds();
    return valid;
}

void FPSManager::SetPeriod(float period) {
    m_period = period;
    // The same whole milliseconds the reference would gain from adding the float period to
    // a small reference time and truncating; but at least one, or a period below a
    // millisecond (a rate above 1000) would never move the reference and every check would
    // find a frame due.
    m_step = std::max<std::uint32_t>(
        1, static_cast<std::uint32_t>(std::floor(static_cast<double>(period))));
    m_doubleStep = std::max<std::uint32_t>(
        1, static_cast<std::uint32_t>(std::floor(2.0 * static_cast<double>(period))));
}

bool FPSManager::CheckFrame() {
    const std::uint32_t elapsed = Platform::GetMilliseconds() - m_referenceTime;
    if (static_cast<double>(elapsed) < m_period) return false;
    m_referenceTime += static_cast<double>(elapsed) < 2.0 * m_period ? m_step : m_doubleStep;
    return true;
}

bool FPSManager::EndFrame() {
    const std::uint32_t elapsed = Platform::GetMilliseconds() - m_referenceTime;
    if (static_cast<double>(elapsed) >= m_period) return false;
    ++m_framesThisSecond;
    return true;
}

std::uint32_t FPSManager::GetTimeUntilDue() const {
    const std::uint32_t elapsed = Platform::GetMilliseconds() - m_referenceTime;
    const double left = std::ceil(static_cast<double>(m_period) - elapsed);
    return left > 0 ? static_cast<std::uint32_t>(left) : 0;
}

}  // namespace Times
