/*
 * Implements what the wait states share: passing input to the current message window, the player's
 * request to go on, auto-mode timing, and the steps that end a voice and a page. Input reaches a
 * window only through InputBox, so a hidden or held window ignores clicks and moves. Auto timing
 * multiplies a per-letter delay by the page's letter count. It counts elapsed time from the later
 * of the wait start and the voice end, and HasVoiceEnded stamps the voice end on the conductor.
 */
#include "scenario/ScenarioState.h"

#include <algorithm>

#include "audio/SoundManager.h"
#include "objects/TextBox.h"
#include "platform/clock.h"
#include "scenario/AlreadyReadTextManager.h"
#include "scenario/ScenarioConductor.h"
#include "scenes/ScenarioScene.h"
#include "variable/Preference.h"

namespace Scenario {

// ---- Input -----------------------------------------------------------------------------------

Objects::TextBox* BoxInputState::InputBox(Scenes::ScenarioScene& scene) {
    Objects::TextBox* box = scene.GetCurrentTextBox();
    // A window with nonzero m_inputHeld, or in any state other than kShown, yields null, so each
    // forwarding method below does nothing for it.
    return box && box->m_inputHeld == 0 && box->m_state == Objects::TextBox::kShown ? box : nullptr;
}

void BoxInputState::OnLeftButtonDown(Scenes::ScenarioScene& scene, const Input::Point& position) {
    if (Objects::TextBox* box = InputBox(scene)) box->m_box.OnLeftButtonDown(position);
}

void BoxInputState::OnLeftButtonUp(Scenes::ScenarioScene& scene, const Input::Point& position) {
    if (Objects::TextBox* box = InputBox(scene)) box->m_box.OnLeftButtonUp(position);
}

void BoxInputState::OnMouseMove(Scenes::ScenarioScene& scene, const Input::Point& position) {
    if (Objects::TextBox* box = InputBox(scene)) box->m_box.OnMouseMove(position);
}

void AdvanceWaitState::OnLeftButtonUp(Scenes::ScenarioScene& scene, const Input::Point& position) {
    // The window's buttons still see the release first. Any release, on a button or not, then sets
    // the request to go on.
    BoxInputState::OnLeftButtonUp(scene, position);
    m_advance = 1;
}

void AdvanceWaitState::OnWheel(Scenes::ScenarioScene&, int delta) {
    // A turn either way counts; only a zero delta is ignored.
    if (delta != 0) m_advance = 1;
}

void AdvanceWaitState::OnKeyDown(Scenes::ScenarioScene&, int key) {
    // Only key-down is handled; any other key leaves the request as it was.
    if (key == kKeyEnter || key == kKeyPadEnter) m_advance = 1;
}

// ---- Auto mode -------------------------------------------------------------------------------

std::uint32_t GetAutoDelayPerLetter(AutoWait wait) {
    // Rows: automodespeed 0, 1, 2.
    static constexpr std::uint32_t kVoiced[] = {0, 100, 400};
    // Example: automodespeed 1 gives 100 ms per letter on a voiced page and 400 ms otherwise. Page
    // and Key both use this row.
    static constexpr std::uint32_t kOther[] = {100, 400, 600};
    const Variable::Preference* preference = Variable::Preference::GetInstance();
    // A missing preference reads as speed 0. Values out of range are clamped into the three-entry
    // tables, so 5 reads as 2.
    const int speed = std::clamp(preference ? preference->automodespeed : 0, 0, 2);
    return wait == AutoWait::VoicedPage ? kVoiced[speed] : kOther[speed];
}

std::uint32_t GetAutoDelay(AutoWait wait, const Objects::TextBox* box) {
    // No window means no delay, so auto mode goes on at once.
    if (!box) return 0;
    // Example: speed 2 on an unvoiced page of 30 letters gives 600 × 30 = 18000 ms.
    return GetAutoDelayPerLetter(wait) *
           static_cast<std::uint32_t>(box->m_message.GetLetters().size());
}

std::uint32_t GetAutoElapsed(const ScenarioConductor& conductor) {
    // Unsigned subtraction keeps each difference right across a wrap of the millisecond counter. A
    // voice end left from an earlier page is older than the wait start, so it loses the min.
    const std::uint32_t now = Platform::GetMilliseconds();
    // The page break and the voice's end each restart the countdown: the later one counts.
    return std::min(now - conductor.m_waitStart, now - conductor.m_voiceEndTime);
}

// ---- Voice and page end ----------------------------------------------------------------------

bool HasVoiceEnded(Objects::TextBox& box, ScenarioConductor& conductor) {
    // Once recorded, the end sticks, so m_voiceEndTime is stamped only the first time the end is
    // seen.
    if (box.m_voiceEnded == 1) return true;
    Audio::SoundManager* sounds = Audio::SoundManager::GetInstance();
    // Without a sound manager the voice counts as ended at once.
    if (sounds && !sounds->HasEnded(box.m_voiceName)) return false;
    box.m_voiceEnded = 1;
    // This stamp restarts the auto countdown measured by GetAutoElapsed.
    conductor.m_voiceEndTime = Platform::GetMilliseconds();
    return true;
}

void StopVoice(Objects::TextBox& box) {
    if (box.m_voiceName.empty()) return;
    if (Audio::SoundManager* sounds = Audio::SoundManager::GetInstance())
        sounds->Stop(box.m_voiceName);
    // Clearing the name makes a second call do nothing.
    box.m_voiceName.clear();
}

void EndPage(Objects::TextBox& box, ScenarioConductor& conductor) {
    // The read mark takes the window's m_scriptName and m_line as they stand here. Without a
    // read-text manager, nothing is marked.
    StopVoice(box);
    conductor.m_executor.FlushWaitCommands();
    if (AlreadyReadTextManager* marks = AlreadyReadTextManager::GetInstance())
        marks->MarkRead(box.m_scriptName, box.m_line);
}

}  // namespace Scenario
