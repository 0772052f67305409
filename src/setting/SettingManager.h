// The configuration records, read once at start-up and read-only afterwards.
#pragma once

#include "setting/SystemSetting.h"
#include "utility/Singleton.h"

namespace Setting {

class SettingManager : public Utility::Singleton<SettingManager> {
public:
    SettingManager() = default;

    // Reads the settings file into the records. Until the settings loader lands this keeps
    // the built-in defaults of the sample game, so that the shell can start.
    void Load();

    SystemSetting m_systemSetting;
};

}  // namespace Setting
