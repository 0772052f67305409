/*
 * Computes eased accumulated amounts. Initialize splits the amount into sign and magnitude and
 * precomputes one rate for the chosen curve, and GetValue applies that curve to the magnitude
 * before restoring the sign.
 */
#include "utility/IncrementCalculator.h"

#include <algorithm>
#include <cmath>

namespace Utility {

void IncrementCalculator::Initialize(int curveType, float amount, int steps) {
    m_curveType = curveType;
    m_negative = amount < 0.0f;
    m_magnitude = std::fabs(amount);
    m_steps = std::max(steps, 1);

    const float n = static_cast<float>(m_steps);
    switch (m_curveType) {
        case kLinear:
            m_rate = m_magnitude / n;
            break;
        case kEaseIn:
            m_rate = m_magnitude / (n * n);
            break;
        case kEaseOut:
            // A parabola with its vertex at (n, magnitude) through (0, 0).
            m_rate = -m_magnitude / (n * n);
            break;
        default:
            // An unknown curve gets rate 0, and GetValue's default branch also leaves the value at
            // 0.
            m_rate = 0.0f;
            break;
    }
}

float IncrementCalculator::GetValue(int step) const {
    // Below step 1 the ease-out parabola would come back with the opposite sign.
    if (step < 1) return 0.0f;

    const float t = static_cast<float>(step);
    float value = 0.0f;
    switch (m_curveType) {
        case kLinear:
            value = m_rate * t;
            break;
        case kEaseIn:
            value = m_rate * (t * t);
            break;
        case kEaseOut: {
            const float fromEnd = t - static_cast<float>(m_steps);
            // For amount 10 over 4 steps the rate is -0.625, so step 2 gives -0.625 * 4 + 10 = 7.5
            // and step 4 gives 10.
            value = m_rate * (fromEnd * fromEnd) + m_magnitude;
            break;
        }
        default:
            break;
    }
    return m_negative ? -value : value;
}

}  // namespace Utility
