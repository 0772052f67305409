// The confirmation dialog: its layout, question position and font, and the seven standard
// questions ("\n" written as backslash and n becomes a line break when shown).
#pragma once

#include <string>

#include "setting/SettingRecords.h"

namespace Setting {

struct DialogueSetting {
    struct Messages {
        std::string end;
        std::string save;
        std::string title;
        std::string load;
        std::string configSave;
        std::string configReset;
        std::string overWrite;
    };

    std::string object;  // layout of the dialog
    SettingPoint position;
    SettingFont font;
    Messages messages;
    std::string se;  // unused: the dialog's sound is SystemSetting.dialogSe
};

}  // namespace Setting
