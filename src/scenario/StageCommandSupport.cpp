/*
 * Helpers shared by the stage commands: tests of which role a layer number plays, number scans,
 * the frame rate from the settings, an opacity that cuts a fade-in short, a file-name check and a
 * per-frame fade step. They keep no state of their own; only ApplyAlpha changes anything, namely
 * the object it is given.
 */
#include "scenario/StageCommandSupport.h"

#include <algorithm>
#include <cstdio>

#include "controls/Accessory.h"
#include "io/ResourceName.h"
#include "objects/Background.h"
#include "objects/Character.h"
#include "scenario/TextCommandSupport.h"
#include "setting/SettingManager.h"

namespace Scenario {

bool IsBackgroundLayer(int layer) {
    return layer == kBackgroundLowerLayer || layer == kBackgroundUpperLayer;
}

// Stand layers run from 3 to 13 inclusive, 11 layers; numbers such as 2, 16, 19, 20 and 23 fit
// none of the four roles.
bool IsStandLayer(int layer) { return layer >= kFirstStandLayer && layer <= kLastStandLayer; }

bool IsEventLayer(int layer) { return layer == kEventLowerLayer || layer == kEventUpperLayer; }

bool IsFaceLayer(int layer) {
    return layer == kFaceLowerLayer || layer == kFaceUpperLayer || layer == kUpperFaceLowerLayer ||
           layer == kUpperFaceUpperLayer;
}

float ScanFloat(const std::string& text) {
    float value = 0;
    return std::sscanf(text.c_str(), "%f", &value) == 1 ? value : 0;
}

int GameFps() {
    const Setting::SettingManager* settings = Setting::SettingManager::GetInstance();
    return settings ? settings->m_systemSetting.gameFps : 0;
}

void ApplyAlpha(Objects::Object& object, const std::string& alphaText) {
    // "300" gives 255, "-5" gives 0 and "abc" gives 0 through the scan's fallback.
    object.m_opacity = std::clamp(ScanInt(alphaText), 0, 255);
    if (auto* character = dynamic_cast<Objects::Character*>(&object)) {
        // Ending the fade-in keeps it from raising the opacity again over the value just set.
        if (character->m_state == Objects::Character::StateFadingIn) character->EndFadeIn();
    } else if (auto* background = dynamic_cast<Objects::Background*>(&object)) {
        if (background->m_fadeState == Objects::Background::kFadeIn)
            background->m_fadeState = Objects::Background::kFadeNone;
    } else if (auto* accessory = dynamic_cast<Controls::Accessory*>(&object)) {
        if (accessory->m_fadeMode == Controls::Accessory::FadeIn) {
            accessory->m_fadeMode = Controls::Accessory::FadeNone;
            accessory->m_fadeStep = 0;
        }
    }
}

bool IsAcceptedFileName(std::string_view keyword, const std::string& name) {
    if (IO::IsNameInsideFolder(name)) return true;
    LogCommand(keyword, "フォルダの外のファイルは指定できません。", name);
    return false;
}

int FadeStep(int opacity, int steps, int fallback) {
    if (steps < 1) return fallback;
    // Integer division: opacity 255 over 60 frames gives 4 per frame, over 300 frames 0, which the
    // max below raises to 1, so that fade lasts 255 frames.
    const int step = opacity / steps;
    if (step == 255) return fallback;
    return std::max(step, 1);
}

}  // namespace Scenario
