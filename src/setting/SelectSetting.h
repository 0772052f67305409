// Font of the choice-box captions. Only face and size are used: the captions take their
// colours and switches from HistorySetting.wordFont.
#pragma once

#include "setting/SettingRecords.h"

namespace Setting {

struct SelectSetting {
    SettingFont font;
};

}  // namespace Setting
