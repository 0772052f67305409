// The small value records that every settings record shares.
#pragma once

#include <cstdint>
#include <string>

namespace Setting {

struct SettingPoint {
    int x = 0;
    int y = 0;
};

struct SettingSize {
    int width = 0;
    int height = 0;
};

struct SettingFont {
    std::string Name;  // font face, CP932
    int size = 0;      // point size
    std::uint32_t foreColor = 0;
    std::uint32_t shadowColor = 0;
    std::uint32_t lineColor = 0;  // outline colour
    int withShadow = 1;
    int withLine = 1;
};

}  // namespace Setting
