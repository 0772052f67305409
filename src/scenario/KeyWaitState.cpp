/*
 * Runs the key-wait state each frame in one of three modes. Update goes on once m_advance is set,
 * or once the time-out has passed. It first lets a pending window button finish, then completes a
 * page that is still appearing. When it leaves, it unloads the window's voice and clears the
 * conductor's wait fields. UpdateAuto waits for the voice to end and then for the auto delay.
 * UpdateSkip stops the voice and goes on at once.
 */
#include "scenario/KeyWaitState.h"

#include "audio/SoundManager.h"
#include "objects/TextBox.h"
#include "platform/clock.h"
#include "scenario/ScenarioConductor.h"
#include "scenes/ScenarioScene.h"

namespace Scenario {

int KeyWaitState::Update(Scenes::ScenarioScene& scene) {
    ScenarioConductor& conductor = scene.m_conductor;
    // A time-out below 0 is none, like 0: an unsigned comparison would wait for weeks.
    if (conductor.m_waitTime > 0 && Platform::GetMilliseconds() - conductor.m_waitStart >
                                        static_cast<std::uint32_t>(conductor.m_waitTime))
        m_advance = 1;
    if (m_advance == 0) return kKeyWait;
    // A message-window button is being pressed: the wait ends once it has been handled.
    if (!scene.m_pendingButton.empty()) return kKeyWait;
    if (Objects::TextBox* box = scene.GetCurrentTextBox()) {
        if (!box->m_message.IsAllShown()) {
            box->m_message.ShowAll();
            // Cleared so that the click that completed the page does not also end the wait; a
            // second one is needed.
            m_advance = 0;
            return kKeyWait;
        }
        if (Audio::SoundManager* sounds = Audio::SoundManager::GetInstance())
            sounds->Unload(box->m_voiceName);
        box->m_voiceName.clear();
    }
    // Reset so that the next wait does not inherit this one's start time or time-out.
    conductor.m_waitStart = 0;
    conductor.m_waitTime = 0;
    m_advance = 0;
    return kPlaying;
}

int KeyWaitState::UpdateAuto(Scenes::ScenarioScene& scene) {
    ScenarioConductor& conductor = scene.m_conductor;
    Objects::TextBox* box = scene.GetCurrentTextBox();
    // A window with a voice name holds the wait until HasVoiceEnded reports the end; without a
    // window only the delay counts.
    if (box && !box->m_voiceName.empty() && !HasVoiceEnded(*box, conductor)) return kKeyWait;
    if (GetAutoElapsed(conductor) < GetAutoDelay(AutoWait::Key, box)) return kKeyWait;
    if (box) StopVoice(*box);
    conductor.m_waitStart = 0;
    return kPlaying;
}

int KeyWaitState::UpdateSkip(Scenes::ScenarioScene& scene) {
    if (Objects::TextBox* box = scene.GetCurrentTextBox()) StopVoice(*box);
    return kPlaying;
}

}  // namespace Scenario
