// Fonts and line height of the message backlog rows. wordFont's colours and switches also
// colour the choice-box captions.
#pragma once

#include "setting/SettingRecords.h"

namespace Setting {

struct HistorySetting {
    SettingFont nameFont;
    SettingFont wordFont;
    int wordLineHeight = 0;
};

}  // namespace Setting
