// The play scene: the scene in which the player reads the scenario. It owns the message
// windows (one per text-box definition of the settings but "history"), the conductor that
// runs the script, the glossary tip box, a movable camera for the picture layers and the
// event-picture click window. It routes clicks and keys to the conductor's wait state, the
// tip box and the message window, acts on the message-window buttons, and draws its layers
// with two cameras, so that camera moves of the script never move the message window, the
// choices, the frontmost layer or the indicators. Its layers hold what a save keeps.
//
// Message-window buttons report a click by writing the pending button name: "_diciding_"
// while the press animation runs, then the button's name, which the next update hands to
// OnButton. Main thread only; the conductor's read-ahead worker touches none of it.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "drawing/MovableCamera.h"
#include "objects/LayoutObject.h"
#include "objects/TipsBox.h"
#include "scenario/ScenarioConductor.h"
#include "scenes/Scene.h"

namespace Objects {
class TextBox;
}

namespace Scenes {

class ScenarioScene : public Scene {
public:
    static constexpr const char* kClassName = "ScenarioScene";
    static constexpr const char* kDefaultTextBoxName = "dialogue";
    static constexpr const char* kJumpButton = "tbU_JUMP";
    static constexpr const char* kClickWindowButton = "tb_CGClick";
    // The play data's clickable picture while the picture on show may not be opened (pages
    // count from 0).
    static constexpr int kNoClickableEventGraphic = -1;
    static constexpr const char* kAutoButton = "tbU_AUTO";
    static constexpr const char* kSkipButton = "tbU_SKIP";
    static constexpr const char* kJumpBoardName = "_jumpboard_";
    static constexpr const char* kBackdropName = "_backdrop_";

    // One choice of the next branch, from a "case" tag.
    struct CaseItem {
        std::string value;  // the choice text
        std::string block;  // the label the story goes on at; empty: the script's start
        std::string name;   // the play variable that receives the points; empty: none
        std::int32_t point = 0;
        std::string argument;  // shown after the text, behind ";"
        std::int32_t enabled = 1;
    };

    ScenarioScene();
    ~ScenarioScene() override;

    // The music channel emptied, the achievement queue too, the message windows made and
    // "dialogue" current, the click window loaded and hidden.
    void Initialize() override;
    // Stops the script reader before anything it might still touch goes; the message
    // windows leave the sound manager's listeners before they are deleted; the message
    // history goes together with its backlog snapshots.
    void Finalize() override;
    // Objects, tip box, click window, current window, a pending button; then, while this is
    // the current scene, the conductor, the camera's move and zoom and the achievements.
    void Update() override;
    void DrawScene(Platform::GpuDevice* device) override;
    // Voices and all sound effects but the parry ones pause under a pushed screen.
    void Suspend() override;
    void Resume() override;

    // Makes the message windows from the settings' text-box definitions.
    virtual void CreateTextBoxes();
    // Acts on a message-window or click-window button; held while the tip box is open.
    virtual void OnButton(const std::string& buttonName);
    // A right click: hides the shown window, shows the hidden one.
    virtual void ToggleTextWindow();
    // A click shows the window the player hid, when the script has it shown.
    virtual void ReopenTextWindow();
    // Back to the scene this one returns to, or to a new title.
    virtual void Leave();

    // The window registered under the current window name, or null.
    Objects::TextBox* GetCurrentTextBox() const;
    // Its object name, or empty without one.
    std::string GetCurrentTextBoxName() const;
    // Leaves the sound manager's listeners, finalises and deletes every window.
    void DeleteTextBoxes();
    // Forgets the choices collected for the next branch.
    void ClearCaseItems() { m_caseItems.clear(); }
    // Closes the current window when the player may and it is shown.
    void CloseTextWindow();
    // Shows the click window for an event picture that the player may open.
    void SetClickableEventGraphic(int id);
    // Hides the click window for an event picture that the player may not open (its command
    // said so, it has no regions, or this is a replay); the play data remember it, so that
    // neither the window's return nor a load brings the click window back.
    void SetUnclickableEventGraphic();

    // The auto and skip buttons of the current window let go; every window shows its normal
    // parts and hides its skip and auto parts.
    void ReleaseModeButtons();
    // A click or key during auto or skip stops it and does nothing else; not while choosing
    // or while a pushed screen has the scenario waiting. True when it stopped a mode.
    bool StopAutoSkip();
    // The auto button: auto on, or off again when it was on.
    void ToggleAuto();
    // The skip button: skipping off when it was on, else StartSkip.
    void ToggleSkip();
    // Skips everything with the "skipmode" option on, otherwise only a page already read;
    // an unread page leaves the mode as it was. Entering a skip silences the voice.
    void StartSkip();
    // The jump button: the layers emptied, every sound and effect gone, a black cover fading
    // in on the front layer and the window closed and locked while the script runs to the
    // next choice.
    void StartJump();
    // Called by the commands that end a jump, and by the conductor when a jump has no choice
    // ahead, which then set the mode to 0: the cover fades out, the music plays again and
    // "dialogue" opens with its jump button spent.
    void EndJump();
    // The held latch of "tbU_SKIP" and "tbU_AUTO" on every window; a released one shows its
    // normal image again.
    void SetModeButtonsHeld(bool skipHeld, bool autoHeld);
    // Parts whose names end in "_normal", "_skip" or "_auto", on every window.
    void SetNormalPartsVisible(int flag);
    void SetSkipPartsVisible(int flag);
    void SetAutoPartsVisible(int flag);

    // Before a save is loaded: no wait state, empty message windows, normal play.
    void ResetPlayState();
    // After a save is loaded: the camera back to its default view, then the saved script from
    // the saved line (one line earlier when that line follows a "<voice" line, so the voice
    // of the resumed page plays again; of that line only the voice). A saved line of page
    // text, where a page without a speaker begins, opens the saved window as a speaker line
    // would. The conductor stays stopped when the script cannot be opened.
    void ResumeFromPlayData();
    // Keeps the play as it stands at the start of the page's resume line `line`, before any
    // command of that line: what the saves and backlog entries of the page store.
    void RecordResumePoint(int line);

    // Whether a play of `scriptName` can go on: its script is there to be read.
    static bool CanResume(const std::string& scriptName);
    // The line to resume `scriptName` at for the saved `line`.
    static int GetResumeLine(const std::string& scriptName, int line);
    // Whether line `line` of the script shows page text and opens no window itself (no
    // speaker, "monologue", "textbox" or "textboxtype" on it).
    static bool IsPageTextLine(const std::string& scriptName, int line);

    // Input, by the rules at the top of ScenarioSceneInput.cpp.
    void OnLeftButtonDown(const Input::Point& position) override;
    void OnLeftButtonUp(const Input::Point& position) override;
    void OnRightButtonDown(const Input::Point& position) override;
    void OnRightButtonUp(const Input::Point& position) override;
    void OnWheel(int delta) override;
    void OnMouseMove(const Input::Point& position) override;
    void OnKeyDown(int key) override;
    void OnKeyUp(int key) override;

    std::map<std::string, std::unique_ptr<Objects::TextBox>> m_textBoxes;
    // The choices of the next branch, in "case" order, until the choice is made.
    std::vector<CaseItem> m_caseItems;
    std::string m_currentTextBoxName = kDefaultTextBoxName;
    Scenario::ScenarioConductor m_conductor;
    Objects::TipsBox m_tipsBox;
    Drawing::MovableCamera m_movableCamera;
    std::string m_pendingButton;
    // The left press stopped auto or skip: its release is the same click, and turns no page.
    bool m_pressStoppedMode = false;
    Objects::LayoutObject m_eventGraphicClick;
    std::int32_t m_eventGraphicId = 0;
    // 1 while the script has the message window shown, so that the player may hide it.
    std::int32_t m_windowEnabled = 1;
    // The layers whose characters move their lips to the last voice ("object" of "voice").
    std::string m_lastVoiceLayers;

protected:
    // Makes a window for a text-box definition: given the definition's name and the window
    // name (the definition's unless changed), the window, or null for none.
    using TextBoxMaker = std::function<std::unique_ptr<Objects::TextBox>(
        const std::string& definition, std::string& boxName)>;
    // Makes one window per definition but "history", each by `make`, set up as the
    // engine's: the game's play and replay scenes pass their own window classes and names.
    void CreateTextBoxesWith(const TextBoxMaker& make);
    // What every return to the play does: the paused voice and sound effects play on, the
    // voice switches count again, the branch result and the jump button come back.
    void ResumePlay();

private:
    // The click window's buttons: the press animation starts, then the click.
    void LoadEventGraphicClickLayout();
    void OnClickWindowModeClick(Controls::Control* sender);
    void OnClickWindowClick(Controls::Control* sender);
    void ShowClickWindow(bool shown);
    // Whether the picture on show may be opened: named, and marked clickable in the play data.
    static bool IsEventGraphicClickable();
    // Pushes a screen of that class over this scene; nothing for a class the registry lacks.
    void PushScreen(const std::string& className, bool withBackdrop);
    // Puts a copy of the last drawn frame, named kBackdropName, in the screen's bottom layer.
    static void AddBackdrop(Scene& screen);
    // The jump button of the current window follows the jump option unless a jump was used.
    void EnableJumpButton();
    // The toggle buttons follow the mode: auto holds one, skipping and jumping the other.
    void HoldModeButtonsForMode();
    // The tip box takes the input while it is not hidden.
    bool IsTipsBoxOpen() const { return m_tipsBox.m_state != Objects::TipsBox::Hidden; }
    bool IsCurrentScene() const;
    // Consumes the frame's input.
    static void ConsumeInput();
    static bool IsInputAvailable();
};

}  // namespace Scenes
