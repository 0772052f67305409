// The place caption's font and text position; the three layout names are not used.
#pragma once

#include <string>

#include "setting/SettingRecords.h"

namespace Setting {

struct PlaceSetting {
    SettingFont font;
    SettingPoint textPosition;
    std::string object05;
    std::string object10;
    std::string object15;
};

}  // namespace Setting
