#include "scenario/SoundCommands.h"

#include <cstdio>
#include <optional>
#include <string>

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
// The value a script may write for an "se" attribute it leaves out.
constexpr int kAbsent = -1;

// "%d" of an attribute's text; without a number, the command's message ("<keyword>：
// attributeの指定が不正です:text") and nothing.
std::optional<int> ScanNumber(const char* keyword, const std::string& attribute,
                              const std::string& text) {
    int value = 0;
    if (std::sscanf(text.c_str(), "%d", &value) == 1) return value;
    Debug::DebugManager::Log("<" + std::string(keyword) + ">" +
                             Utility::Utf8ToString("：" + attribute + "の指定が不正です:") + text +
                             "\n");
    return std::nullopt;
}

// True for a volume in percent; false, with the command's message, outside 0 to 100.
bool InPercentRange(const char* keyword, const std::string& attribute, int value) {
    if (value >= 0 && value <= 100) return true;
    LogCommand(keyword, attribute + "は0～100の間で指定してください。");
    return false;
}

// An "se" attribute's number; nothing when it is absent, -1 or no number (logged).
std::optional<int> ReadOptionalNumber(const Element* element, const std::string& attribute) {
    const std::string text = element->GetAttribute(attribute);
    if (text.empty()) return std::nullopt;
    const std::optional<int> value = ScanNumber(kSe, attribute, text);
    if (value == kAbsent) return std::nullopt;
    return value;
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
    // -1 stands for an attribute left out, and a value that is no number is logged and left
    // out: the sound plays at its channel's level, or without a fade. Any other volume outside
    // 0 to 100 is logged and handed on all the same: the buffer takes no level above full, so
    // above 100 the sound plays at its channel's level, and below 0 silently.
    const std::optional<int> volume = ReadOptionalNumber(element, "volume");
    if (volume) InPercentRange(kSe, "volume", *volume);
    const std::optional<int> fadeIn = ReadOptionalNumber(element, "fadeintime");
    if (!sounds->Load(name, kEffectChannel, false, false)) return kPlaying;
    if (volume) sounds->SetVolume(name, *volume / 100.0);
    sounds->Play(name, loop);
    if (fadeIn) sounds->FadeIn(name, *fadeIn);
    return kPlaying;
}

int VolumeCommand::Execute(Scenes::Scene*, const Element* element) {
    if (!element) return kPlaying;
    const std::string name = RequiredAttribute(element, "name", kVolume);
    if (name.empty()) return kPlaying;
    const std::string text = RequiredAttribute(element, "value", kVolume);
    if (text.empty()) return kPlaying;
    const std::optional<int> value = ScanNumber(kVolume, "value", text);
    if (!value || !InPercentRange(kVolume, "value", *value)) return kPlaying;
    if (Audio::SoundManager* sounds = Audio::SoundManager::GetInstance())
        sounds->SetVolume(name, *value / 100.0);
    return kPlaying;
}

}  // namespace Scenario
