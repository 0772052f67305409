#include "scenario/VoiceCommand.h"

#include <vector>

#include "audio/SoundManager.h"
#include "objects/ObjectManager.h"
#include "objects/TextBox.h"
#include "scenario/CommandManager.h"
#include "scenario/Element.h"
#include "scenario/TextCommandSupport.h"
#include "scenes/ScenarioScene.h"
#include "utility/TextConversion.h"

namespace Scenario {
namespace {

constexpr const char* kKeyword = "voice";
const CommandRegistration<VoiceCommand> kRegistration(kKeyword);

bool IsSkipping(const ScenarioConductor& conductor) {
    return conductor.m_mode == ScenarioConductor::kSkipRead ||
           conductor.m_mode == ScenarioConductor::kSkipAll;
}

}  // namespace

int VoiceCommand::Execute(Scenes::Scene* scene, const Element* element) {
    Scenes::ScenarioScene* play = ActingPlayScene(scene, kKeyword);
    if (!play) return kPlaying;
    const std::string name = RequiredAttribute(element, "name", kKeyword);
    if (name.empty()) return kPlaying;
    const std::string layers = element->GetAttribute("object");
    if (layers.empty())
        PlayVoice(*play, name);
    else
        PlayVoiceForObjects(*play, name, layers);
    return kPlaying;
}

void VoiceCommand::PlayVoice(Scenes::ScenarioScene& scene, const std::string& name) {
    // A clear still pending from the last page would empty the window under the new voice.
    scene.m_conductor.m_clearPending = 0;
    // The layers of an earlier voice must not move their lips when a skip stops here.
    scene.m_lastVoiceLayers.clear();
    Objects::TextBox* box = CurrentTextBoxOrLog(scene, kKeyword);
    if (IsSkipping(scene.m_conductor)) {
        // A skip that stops on an unread page plays the voice then.
        if (box) {
            box->m_voiceEnded = 1;
            box->m_voiceName = name;
        }
        return;
    }
    const bool loaded = LoadVoice(name);
    if (loaded) StartVoice(name, box);
    if (!box) return;
    // An unloaded voice leaves the name as it was (empty after a page end): unvoiced.
    if (loaded) box->m_voiceName = name;
    box->m_voiceEnded = loaded ? 0 : 1;
}

void VoiceCommand::PlayVoiceForObjects(Scenes::ScenarioScene& scene, const std::string& name,
                                       const std::string& layers) {
    scene.m_conductor.m_clearPending = 0;
    Objects::TextBox* box = CurrentTextBoxOrLog(scene, kKeyword);
    if (box) box->m_voiceName = name;
    // A skip that stops on this page binds the same layers when it plays the voice.
    scene.m_lastVoiceLayers = layers;
    if (IsSkipping(scene.m_conductor) || !LoadVoice(name)) {
        if (box) box->m_voiceEnded = 1;
        return;
    }
    std::vector<std::string> layerNames;
    Utility::SplitString(layerNames, layers, " ,");
    if (Objects::ObjectManager* objects = Objects::ObjectManager::GetCurrent())
        for (const std::string& layer : layerNames)
            if (!layer.empty()) objects->BindGainListenersOfLayer(layer, name);
    StartVoice(name, box);
    // A character set later in the line, by a delayed "set", takes up the voice too.
    for (ScenarioExecutor::WaitCommand& waiting : scene.m_conductor.m_executor.GetWaitCommands())
        if (waiting.element.name == "set") {
            waiting.element.SetAttribute("voicefile", name);
            waiting.element.SetAttribute("voicetarget", layers);
        }
    if (box) box->m_voiceEnded = 0;
}

bool VoiceCommand::LoadVoice(const std::string& name) {
    Audio::SoundManager* sounds = Audio::SoundManager::GetInstance();
    return sounds && sounds->Load(name, kVoiceChannel, false, true);
}

void VoiceCommand::StartVoice(const std::string& name, Objects::TextBox* box) {
    Audio::SoundManager* sounds = Audio::SoundManager::GetInstance();
    if (!sounds) return;
    if (box) sounds->AddGainListener(name, box);
    sounds->Play(name, false);
}

}  // namespace Scenario
