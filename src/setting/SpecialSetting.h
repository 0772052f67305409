// The extras rooms: sub-scenario list, glossary, voice room and music room.
#pragma once

#include <cstdint>
#include <string>

#include "setting/SettingRecords.h"

namespace Setting {

struct SpecialSetting {
    SettingFont memoryNameFont;
    SettingFont memoryExplainFont;
    std::uint32_t memorySelectColor = 0;
    std::uint32_t tipsSelectColor = 0;
    unsigned tipsWordsCount = 0;  // word items the glossary shows at once
    unsigned tipsPageCount = 0;   // kana groups of the glossary
    SettingFont voiceInformationFont;
    SettingFont voiceItemFont;
    std::uint32_t voiceSelectItemColor = 0;
    std::string menuSe;
    std::string selectSe;
    SettingPoint soundNumberUV;  // texture source of the music room's digit boards
    SettingPoint soundTitleUV;   // texture source of its title board while no track is shown
};

}  // namespace Setting
