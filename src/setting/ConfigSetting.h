// The options screen: how many per-character voice switches it binds.
#pragma once

#include "setting/SettingRecords.h"

namespace Setting {

struct ConfigSetting {
    SettingFont explainFont;
    int characterCount = 0;
};

}  // namespace Setting
