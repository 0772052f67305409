// The configuration records, read once at start-up on the main thread and read-only
// afterwards, so every thread reads them without a lock.
#pragma once

#include <iosfwd>

#include "setting/BgmSetting.h"
#include "setting/ConfigSetting.h"
#include "setting/DialogueSetting.h"
#include "setting/HistorySetting.h"
#include "setting/PlaceSetting.h"
#include "setting/PositionSetting.h"
#include "setting/SelectSetting.h"
#include "setting/SkinshipSetting.h"
#include "setting/SpecialSetting.h"
#include "setting/SystemSetting.h"
#include "setting/TextBoxSetting.h"
#include "setting/TextEditSetting.h"
#include "setting/TipsSetting.h"
#include "setting/VoiceSetting.h"
#include "utility/Singleton.h"

namespace Setting {

class SettingManager : public Utility::Singleton<SettingManager> {
public:
    SettingManager() = default;

    static constexpr int kItemCount = 14;

    // Reads the settings file of the executable's folder: the byte-inverted "pf.dat" when it
    // exists, else "Preference.xml". Every fault, a missing file included, is logged and
    // thrown as boost::archive::archive_exception; the items read before it keep the file's
    // values and the rest their defaults, as does a value cut inside. Read from "pf.dat", the
    // resource and database switches default to the packed tree's (pack 2, both crypts 1).
    void Load();
    // Reads the fourteen items from a settings document (CP932 XML), in file order.
    // Throws boost::archive::archive_exception like Load.
    void Read(std::istream& document);

    // The items, in file order, that the last Load or Read took whole; records made in code
    // count as whole. Without the first, the System record, the game's save folder is unknown
    // and no save data may be opened or made.
    int m_itemsRead = kItemCount;

    SystemSetting m_systemSetting;
    PositionSetting m_positionSetting;
    SelectSetting m_selectSetting;
    TipsSetting m_tipsSetting;
    DialogueSetting m_dialogueSetting;
    VoiceSetting m_voiceSetting;
    BgmSetting m_bgmSetting;
    TextBoxSetting m_textBoxSetting;
    PlaceSetting m_placeSetting;
    HistorySetting m_historySetting;
    SkinshipSetting m_skinshipSetting;
    SpecialSetting m_specialSetting;
    ConfigSetting m_configSetting;
    TextEditSetting m_textEditSetting;
};

}  // namespace Setting
