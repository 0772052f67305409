/*
 * Helpers shared by the extras rooms. PlaySelectSound stops the effect channel, then loads the
 * select sound onto it and plays it only if the load succeeds. ShowMark keeps visibility and
 * opacity in step.
 */
#include "scenes/game/ExtrasRoom.h"

#include "audio/SoundManager.h"
#include "objects/Object.h"
#include "setting/SettingManager.h"

namespace Scenes {

void PlaySelectSound() {
    constexpr int kEffectChannel = 1;
    Audio::SoundManager* sounds = Audio::SoundManager::GetInstance();
    const Setting::SettingManager* settings = Setting::SettingManager::GetInstance();
    if (!sounds || !settings) return;
    const std::string& sound = settings->m_specialSetting.selectSe;
    sounds->StopChannel(kEffectChannel);
    if (sounds->Load(sound, kEffectChannel, false, true)) sounds->Play(sound, false);
}

void ShowMark(Objects::Object* part, bool shown) {
    if (!part) return;
    part->m_visible = shown ? 1 : 0;
    part->m_opacity = shown ? 255 : 0;
}

}  // namespace Scenes
