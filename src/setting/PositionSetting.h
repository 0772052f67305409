// Default anchor points of the scene layers, in file order; the layer manager maps layer
// numbers onto them (layer 20 has none, 21 to 23 share 17 to 19).
#pragma once

#include "setting/SettingRecords.h"

namespace Setting {

struct PositionSetting {
    SettingPoint backgroundLower;
    SettingPoint backgroundUpper;
    SettingPoint effectLower;
    SettingPoint characterLeftOut;
    SettingPoint characterRightOut;
    SettingPoint characterLeft;
    SettingPoint characterRight;
    SettingPoint characterCenterLeft;
    SettingPoint characterCenterRight;
    SettingPoint characterCenter;
    SettingPoint character01;
    SettingPoint character02;
    SettingPoint character03;
    SettingPoint character04;
    SettingPoint eventLower;
    SettingPoint eventUpper;
    SettingPoint effectUpper;
    SettingPoint faceLower;
    SettingPoint faceUpper;
    SettingPoint effectFace;
    SettingPoint mostfront;  // sic: the file's element is "Mostfront"
};

}  // namespace Setting
