#include "setting/SettingManager.h"

namespace Setting {

void SettingManager::Load() {
    // Stand-in until the XML settings loader exists: the values the sample game's
    // Preference.xml will carry.
    m_systemSetting.window.size = {1024, 576};
    m_systemSetting.window.title = "QUENVALE -HOLLOW LANTERNS-";
    m_systemSetting.gameFps = 60;
}

}  // namespace Setting
