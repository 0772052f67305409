// The system record of the settings file: game size and title, save-folder names, frame
// rate, resource and database switches, first scene, cursors and sound names.
#pragma once

#include <cstdint>
#include <string>

#include "setting/SettingRecords.h"

namespace Setting {

struct SystemSetting {
    struct Window {
        SettingSize size;   // the game size
        std::string title;  // caption of the main window
    };
    struct Save {
        SettingSize thumnailSize;  // sic: the file's element is "ThumnailSize"
        int quickLoadItemCount = 0;
    };

    Window window;
    std::string companyName;
    std::string productName;
    int version = 0;
    std::string diskName;
    std::uint32_t backgroundColor = 0;
    std::string autoMode;
    std::string skipMode;
    std::string jumpMode;
    Save save;
    int gameHeroineName = 0;
    int gameFps = 0;
    std::string cursorArrow;
    std::string cursorHand;
    std::string cursorIBeam;
    std::string alreadyReadTextDelimiter;
    std::string startSceneName;
    std::string startScriptFile;
    int pack = 0;
    int debugWindow = 0;
    int saveDataCrypt = 0;
    int gameDataCrypt = 0;
    std::string cgClick;
    std::string screenExchangeSe;
    std::string saveLoadSe;
    std::string dialogSe;
    std::string selectBoxSe;
    std::string loveUpSe;
    std::string openingMovieName;
    std::string dayFlagName;
    std::string routeFlagName;
    int bgmFadeWhenPlayVoice = 0;
    SettingFont defaultFont;
};

}  // namespace Setting
