// The wait states of the conductor. Between two script commands the conductor sits in one of
// them; once per frame the state decides whether the scenario goes on (it returns the
// Playing state's id) or keeps waiting (its own id). The play mode picks the update: Update
// in normal mode, UpdateAuto in auto mode, UpdateSkip while skipping or jumping. The states
// also receive the play scene's mouse and key events. Main thread only.
#pragma once

#include <cstdint>

#include "input/IMouseListener.h"
#include "scenario/ScriptCommand.h"

namespace Objects {
class TextBox;
}
namespace Scenes {
class ScenarioScene;
}

namespace Scenario {

class ScenarioConductor;

class IScenarioState {
public:
    virtual ~IScenarioState() = default;

    virtual void Enter(Scenes::ScenarioScene& scene) = 0;
    virtual void Exit(Scenes::ScenarioScene& scene) = 0;
    // Each returns the id of the state that follows.
    virtual int Update(Scenes::ScenarioScene& scene) = 0;
    virtual int UpdateAuto(Scenes::ScenarioScene& scene) = 0;
    virtual int UpdateSkip(Scenes::ScenarioScene& scene) = 0;
    virtual void Draw(Scenes::ScenarioScene& scene) = 0;

    virtual void OnLeftButtonDown(Scenes::ScenarioScene&, const Input::Point&) {}
    virtual void OnLeftButtonUp(Scenes::ScenarioScene&, const Input::Point&) {}
    virtual void OnRightButtonDown(Scenes::ScenarioScene&, const Input::Point&) {}
    virtual void OnRightButtonUp(Scenes::ScenarioScene&, const Input::Point&) {}
    virtual void OnWheel(Scenes::ScenarioScene&, int) {}
    virtual void OnMouseMove(Scenes::ScenarioScene&, const Input::Point&) {}
    // DirectInput key codes.
    virtual void OnKeyDown(Scenes::ScenarioScene&, int) {}
    virtual void OnKeyUp(Scenes::ScenarioScene&, int) {}
};

// A state that passes left presses, releases and moves on to the current message window's
// buttons, as long as the window is shown and not locked.
class BoxInputState : public IScenarioState {
public:
    void Draw(Scenes::ScenarioScene&) override {}
    void OnLeftButtonDown(Scenes::ScenarioScene& scene, const Input::Point& position) override;
    void OnLeftButtonUp(Scenes::ScenarioScene& scene, const Input::Point& position) override;
    void OnMouseMove(Scenes::ScenarioScene& scene, const Input::Point& position) override;

    // The current window when it may take input now, else null.
    static Objects::TextBox* InputBox(Scenes::ScenarioScene& scene);
};

// What the waits for the player share: Enter, numeric-pad Enter, a release and a wheel turn
// ask the scenario to go on; the request is dropped on Enter and Exit.
class AdvanceWaitState : public BoxInputState {
public:
    static constexpr int kKeyEnter = 28;
    static constexpr int kKeyPadEnter = 156;

    void Enter(Scenes::ScenarioScene&) override { m_advance = 0; }
    void Exit(Scenes::ScenarioScene&) override { m_advance = 0; }
    void OnLeftButtonUp(Scenes::ScenarioScene& scene, const Input::Point& position) override;
    void OnWheel(Scenes::ScenarioScene& scene, int delta) override;
    void OnKeyDown(Scenes::ScenarioScene& scene, int key) override;

    std::int32_t m_advance = 0;
};

// Auto-mode delays per letter of the page, by the option automodespeed (0 to 2).
enum class AutoWait { VoicedPage, Page, Key };
std::uint32_t GetAutoDelayPerLetter(AutoWait wait);
// The auto delay of the current window's page: the per-letter delay times its letters.
std::uint32_t GetAutoDelay(AutoWait wait, const Objects::TextBox* box);
// Milliseconds since the later of the wait start and the end of the page's voice.
std::uint32_t GetAutoElapsed(const ScenarioConductor& conductor);

// Whether the window's voice has ended. A voice unloaded without its end notice, or one not
// loaded to be released at its end, sends none; it counts as ended once it is gone or has
// played out, never while it is paused under a pushed screen. An end found here is recorded
// as if the notice had come.
bool HasVoiceEnded(Objects::TextBox& box, ScenarioConductor& conductor);
// Stops the window's voice when it has one and forgets its name.
void StopVoice(Objects::TextBox& box);
// The page ends: its voice stops, the delayed commands run and the page is marked read.
void EndPage(Objects::TextBox& box, ScenarioConductor& conductor);

}  // namespace Scenario
