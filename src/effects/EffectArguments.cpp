#include "effects/EffectArguments.h"

#include <cstdint>
#include <limits>

#include "objects/ObjectManager.h"

namespace Effects {

Setting::SettingPoint LayerAnchor(const std::string& position) {
    // GetLayerPosition answers (0, 0) for index 25, the index of a text that is no layer.
    return Objects::ObjectManager::GetLayerPosition(
        Objects::ObjectManager::LayerIndexFromName(position));
}

float DegreesArgument(const std::string& text) {
    std::size_t pos = 0;
    bool negative = false;
    if (pos < text.size() && (text[pos] == '-' || text[pos] == '+')) negative = text[pos++] == '-';
    // Scripts come from players' files: a run of digits longer than an int stops at the
    // limit instead of overflowing.
    constexpr std::int64_t kLimit = std::numeric_limits<int>::max();
    std::int64_t degrees = 0;
    for (; pos < text.size() && text[pos] >= '0' && text[pos] <= '9'; ++pos)
        if (degrees < kLimit) degrees = degrees * 10 + (text[pos] - '0');
    if (degrees > kLimit) degrees = kLimit;
    return static_cast<float>(negative ? -degrees : degrees) * kRadiansPerDegree;
}

}  // namespace Effects
