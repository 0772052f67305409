/*
 * Decides, for each of the three play modes, when the page break lets the script go on. Update
 * consumes one pending advance per call and either completes the letters or ends the page.
 * UpdateAuto ends the page only after the letters, the voice and the delay are done. UpdateSkip
 * ends it at once unless skip-read meets an unread page; StopSkipping then drops to normal mode
 * and starts the voice that skipping never played.
 */
#include "scenario/TextWaitState.h"

#include <string>
#include <vector>

#include "audio/SoundManager.h"
#include "objects/ObjectManager.h"
#include "objects/TextBox.h"
#include "scenario/AlreadyReadTextManager.h"
#include "scenario/ScenarioConductor.h"
#include "scenes/ScenarioScene.h"
#include "utility/TextConversion.h"

namespace Scenario {
namespace {

// Voices use channel 2, beside music on 0 and effects on 1.
constexpr int kVoiceChannel = 2;

}  // namespace

int TextWaitState::Update(Scenes::ScenarioScene& scene) {
    if (m_advance == 0) return kTextWait;
    // The flag is cleared before anything else, so one advance acts only once, even when a button
    // takes it.
    m_advance = 0;
    // The click was on a message-window button: it is the button's.
    if (!scene.m_pendingButton.empty()) return kTextWait;
    Objects::TextBox* box = scene.GetCurrentTextBox();
    if (!box) return kPlaying;
    if (!box->m_message.IsAllShown()) {
        box->m_message.ShowAll();
        return kTextWait;
    }
    EndPage(*box, scene.m_conductor);
    return kPlaying;
}

int TextWaitState::UpdateAuto(Scenes::ScenarioScene& scene) {
    ScenarioConductor& conductor = scene.m_conductor;
    Objects::TextBox* box = scene.GetCurrentTextBox();
    // Auto mode never ends a page whose letters are still appearing.
    if (!box || !box->m_message.IsAllShown()) return kTextWait;
    const bool voiced = !box->m_voiceName.empty();
    if (voiced && !HasVoiceEnded(*box, conductor)) return kTextWait;
    const AutoWait wait = voiced ? AutoWait::VoicedPage : AutoWait::Page;
    if (GetAutoElapsed(conductor) < GetAutoDelay(wait, box)) return kTextWait;
    EndPage(*box, conductor);
    conductor.m_waitStart = 0;
    return kPlaying;
}

int TextWaitState::UpdateSkip(Scenes::ScenarioScene& scene) {
    ScenarioConductor& conductor = scene.m_conductor;
    Objects::TextBox* box = scene.GetCurrentTextBox();
    // No window shows the page: nothing to skip past, and nothing would end the wait.
    if (!box) return kPlaying;
    // Only skip-read checks the read marks; skip-all passes every page. Without the read-mark
    // manager the page counts as unread and skipping stops.
    if (conductor.m_mode == ScenarioConductor::kSkipRead) {
        const AlreadyReadTextManager* marks = AlreadyReadTextManager::GetInstance();
        if (!marks || !marks->IsRead(box->m_scriptName, box->m_line)) {
            StopSkipping(scene, *box);
            return kTextWait;
        }
    }
    // The voice is stopped so it does not play on past the skipped page.
    StopVoice(*box);
    box->m_message.ShowAll();
    EndPage(*box, conductor);
    return kPlaying;
}

void TextWaitState::StopSkipping(Scenes::ScenarioScene& scene, Objects::TextBox& box) {
    // Returning to the text wait in normal mode leaves the page waiting for the player's click
    // through Update.
    scene.m_conductor.m_mode = ScenarioConductor::kNormal;
    box.m_voiceEnded = 0;
    Audio::SoundManager* sounds = Audio::SoundManager::GetInstance();
    // Released at its end, so that its end notice reaches the window.
    if (!sounds || box.m_voiceName.empty() ||
        !sounds->Load(box.m_voiceName, kVoiceChannel, false, true)) {
        // With no voice to play, the voice is marked as ended at once, so nothing waits on it.
        box.m_voiceEnded = 1;
        return;
    }
    sounds->AddGainListener(box.m_voiceName, &box);
    std::vector<std::string> layers;
    Utility::SplitString(layers, scene.m_lastVoiceLayers, " ,");
    if (Objects::ObjectManager* objects = Objects::ObjectManager::GetCurrent())
        for (const std::string& layer : layers)
            if (!layer.empty()) objects->BindGainListenersOfLayer(layer, box.m_voiceName);
    sounds->Play(box.m_voiceName, false);
}

}  // namespace Scenario
