#include "scenario/SoundCommands.h"

#include <cstdio>

#include "audio/SoundManager.h"
#include "debug/DebugManager.h"
#include "scenario/CommandManager.h"
#include "scenario/CommandRules.h"
#include "scenario/Element.h"
#include "scenario/TextCommandSupport.h"
#include "scenes/ScenarioScene.h"
#include "utility/TextConversion.h"

namespace Scenario {
namespace {

constexpr const char* kBgm = "bgm";
constexpr const char* kSe = "se";
constexpr const char* kVolume = "volume";
const CommandRegistration<BgmCommand> kBgmRegistration(kBgm);
const CommandRegistration<SeCommand> kSeRegistration(kSe);
const CommandRegistration<VolumeCommand> kVolumeRegistration(kVolume);

// A number attribute, or `absent` when the attribute is missing or empty.
int ScanOptional(const Element& element, const char* attribute, int absent) {
    const std::string text = element.GetAttribute(attribute);
    return text.empty() ? absent : ScanInt(text);
}

}  // namespace

int BgmCommand::Execute(Scenes::Scene* scene, const Element* element) {
    if (!ActingPlayScene(scene, kBgm) || !element) return kPlaying;
    Audio::SoundManager* sounds = Audio::SoundManager::GetInstance();
    if (!sounds) return kPlaying;
    const std::string name = element->GetAttribute("name");
    if (!name.empty()) {
        // Loading music unloads the music playing before it.
        if (sounds->Load(name, kMusicChannel, false, false)) sounds->Play(name, false);
        return kPlaying;
    }
    const std::string state = element->GetAttribute("state");
    if (state == "pause")
        sounds->PauseChannel(kMusicChannel);
    else if (state == "resume")
        sounds->ResumeChannel(kMusicChannel, false);
    return kPlaying;
}

int SeCommand::Execute(Scenes::Scene* scene, const Element* element) {
    if (!element) return kPlaying;
    if (auto* play = dynamic_cast<Scenes::ScenarioScene*>(scene)) {
        const int mode = play->m_conductor.m_mode;
        if (!ActingPlayScene(scene, kSe) || mode == kSkipRead || mode == kSkipAll) return kPlaying;
    }
    const std::string name = element->GetAttribute("name");
    Audio::SoundManager* sounds = Audio::SoundManager::GetInstance();
    if (name.empty() || !sounds) return kPlaying;
    const bool loop = element->GetAttribute("loop") == "on";
    const int volume = ScanOptional(*element, "volume", -1);
    const int fadeIn = ScanOptional(*element, "fadeintime", -1);
    if (!sounds->Load(name, kEffectChannel, false, false)) return kPlaying;
    if (volume != -1) sounds->SetVolume(name, volume / 100.0);
    sounds->Play(name, loop);
    if (fadeIn != -1) sounds->FadeIn(name, fadeIn);
    return kPlaying;
}

int VolumeCommand::Execute(Scenes::Scene*, const Element* element) {
    if (!element) return kPlaying;
    const std::string name = RequiredAttribute(element, "name", kVolume);
    if (name.empty()) return kPlaying;
    const std::string text = RequiredAttribute(element, "value", kVolume);
    if (text.empty()) return kPlaying;
    int value = 0;
    if (std::sscanf(text.c_str(), "%d", &value) != 1) {
        Debug::DebugManager::Log("<" + std::string(kVolume) + ">" +
                                 Utility::Utf8ToString("：valueの指定が不正です:") + text + "\n");
        return kPlaying;
    }
    if (value < 0 || value > 100) {
        LogCommand(kVolume, "valueは0～100の間で指定してください。");
        return kPlaying;
    }
    if (Audio::SoundManager* sounds = Audio::SoundManager::GetInstance())
        sounds->SetVolume(name, value / 100.0);
    return kPlaying;
}

}  // namespace Scenario
