// The tips box that explains a glossary word: its layout, fonts, text positions and sounds.
#pragma once

#include <cstdint>
#include <string>

#include "setting/SettingRecords.h"

namespace Setting {

struct TipsSetting {
    std::string object;  // layout of the box
    SettingFont wordFont;
    SettingPoint wordPoint;
    SettingFont explainFont;
    SettingPoint explainPoint;
    std::string openSEFile;
    std::string closeSEFile;
    // Letter colour of a message window while a glossary word is open in it.
    std::uint32_t textBoxColor = 0;
};

}  // namespace Setting
