// The message-window definitions, each found by its `type` name.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "setting/SettingRecords.h"

namespace Setting {

struct TextBoxSetting {
    struct TextBox {
        std::string type;  // the definition's name
        SettingFont font;  // message text; its shadow and outline colours also draw the name
        SettingPoint textPosition;
        SettingFont nameFont;  // speaker name: face, size and foreColor only
        SettingPoint namePosition;
        std::string object;    // layout of the window
        int isSlide = 0;       // exactly 1: slides in and out; otherwise fades
        std::string iconFile;  // layout of the click-wait icon
        SettingPoint iconPosition;
        int isNameCentering = 0;
    };

    // The first definition named exactly `type`, or null. Duplicate names are allowed; the
    // first one wins.
    const TextBox* Find(std::string_view type) const;

    std::vector<TextBox> textBox;
};

}  // namespace Setting
