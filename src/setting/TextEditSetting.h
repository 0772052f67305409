// The text-entry field for the player's names. The font's size is also the caret's height,
// and the IME composition draws with its lineColor and withLine.
#pragma once

#include <cstdint>
#include <string>

#include "setting/SettingRecords.h"

namespace Setting {

struct TextEditSetting {
    SettingFont font;
    std::string textureFile;  // image of the field, in the texture folder
    SettingPoint baseUV;
    SettingSize baseSize;
    std::uint32_t caretColor = 0;
};

}  // namespace Setting
