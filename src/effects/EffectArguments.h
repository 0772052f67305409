// How effects read their script texts: the layer anchor a position names and an angle given in
// degrees.
#pragma once

#include <string>

#include "setting/SettingRecords.h"

namespace Effects {

// Degrees to radians, as the effects' angle tables state it.
inline constexpr float kRadiansPerDegree = 0.017453292f;

// The default position of the layer that the text names; (0, 0) for an empty text or one that
// names no layer.
Setting::SettingPoint LayerAnchor(const std::string& position);

// A decimal integer in degrees (a leading sign, then digits up to the first other byte) as
// radians; text without digits reads as 0, and a number beyond the int range stops there.
float DegreesArgument(const std::string& text);

}  // namespace Effects
