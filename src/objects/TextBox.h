// The message window of the play scene: a box layout with its buttons, an optional click-wait
// layout (the mark shown once the page is fully displayed), the page text and a name plate.
//
// The window is named after its text-box definition (TextBoxSetting.textBox), which gives its
// fonts and positions. It opens and closes by sliding up from 250 pixels below or by fading,
// showing and hiding the characters of the face layers with it; it disables the save and load
// buttons except while the scenario waits for the player, turns glossary words of its text
// into links, listens to the bound voice to tell the auto mode when it ended, and hands each
// finished page to the message history.
//
// The play scene owns it and sets the conductor and the two hooks below; the window reaches
// the play scene and the save manager only through them. Main thread only.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <string>

#include "audio/SoundManager.h"
#include "input/IMouseListener.h"
#include "objects/DecorativeText.h"
#include "objects/LayoutObject.h"
#include "objects/Object.h"
#include "objects/Text.h"
#include "setting/TextBoxSetting.h"
#include "utility/IncrementCalculator.h"

namespace Controls {
class Button;
class Control;
}  // namespace Controls

namespace Scenario {
class ScenarioConductor;
}

namespace Objects {

class TextBox : public Object, public Audio::SoundManager::IGainListener {
public:
    // kHiddenHeld is hidden until the script shows the window again: the player's clicks,
    // which reopen a window in kHidden, leave it alone.
    enum State : std::int32_t {
        kShown = 0,
        kOpening = 1,
        kClosing = 2,
        kHidden = 3,
        kHiddenHeld = 4
    };

    // A glossary word's clickable rectangle, in window coordinates; right and bottom outside.
    struct TipLink {
        std::string word;
        std::int32_t left = 0;
        std::int32_t top = 0;
        std::int32_t right = 0;
        std::int32_t bottom = 0;
    };

    static constexpr int kSlideDistance = 250;  // pixels below the shown place
    static constexpr int kSlideSteps = 15;      // the slide takes kSlideSteps + 1 frames
    static constexpr int kFadeStep = 16;
    // The play scene's pending button while a window button plays its press animation.
    static constexpr const char* kPendingMarker = "_diciding_";

    TextBox();
    ~TextBox() override;

    void Initialize() override {}
    // Stops listening to the voice, releases the texts and both layouts.
    void Finalize() override;
    void Update() override;
    void DrawWith(const Drawing::Matrix*) override {}
    void Draw() override;

    virtual void StepSlideIn();
    virtual void StepSlideOut();
    virtual void StepFadeIn();
    virtual void StepFadeOut();
    virtual void ShowSlideNow();
    virtual void HideSlideNow();
    virtual void ShowFadeNow();
    virtual void HideFadeNow();
    // Loads the box layout and the click-wait layout (none for an empty name) in place of
    // the ones held, applies the definition of the window's name and hides the window.
    virtual void LoadLayout(const std::string& boxLayout, const std::string& clickWaitLayout);
    // Empties the page: texts, speaker, tip and voice; stops listening to the voice.
    virtual void Clear();
    // Adds the page to the message history and has its backlog snapshot saved.
    virtual void RecordHistory();
    // 0 shown, 1 open, 2 close, 3 hidden; opening and closing happen at once while the
    // scenario skips outside a choice.
    virtual void ChangeState(int state);
    // At once, by the sliding or the fading kind.
    virtual void ShowNow();
    virtual void HideNow();

    // The first definition of that type, or null.
    static const Setting::TextBoxSetting::TextBox* FindDefinition(const std::string& type);
    // The definition the window is laid out by: m_definitionName's, else its own name's.
    const Setting::TextBoxSetting::TextBox* GetDefinition() const;
    // Fonts, colours and positions of the message and the name plate.
    void ApplyDefinition(const Setting::TextBoxSetting::TextBox& definition);

    // Adds to the plate the part of the name before a "%" that follows its first character.
    void SetName(const std::string& name);
    // Links the letter of `index` to the current tip word (nothing without one); the
    // rectangle is in message coordinates. The first link of an index stays.
    void AddTipLink(int left, int top, int right, int bottom, int index);
    void AddTipLinkAt(int index);
    // The first link, in letter order, that the reveal has reached and that holds the point;
    // asks for the hand cursor. Null unless the window is shown.
    const TipLink* HitTestTipLink(const Input::Point& point);

    Controls::Button* FindButton(const std::string& name);
    // Every button of the box layout; "tbU_JUMP" follows the jump option and the play data's
    // jump switch instead.
    void EnableButtons(int flag);
    void ResetSkipButton();
    void ResetAutoButton();
    // Every part of the box layout whose name ends with the suffix.
    void SetPartsVisible(const std::string& suffix, int flag);
    void SetMonologueBaseVisible(int flag);
    std::string GetHistoryName() const;
    std::string GetHistoryVoice() const;
    const std::string& GetSpeakerName() const { return m_speakerName; }
    const std::map<int, TipLink>& GetTipLinks() const { return m_tipLinks; }

    // Only the position is read: -1 means the voice ended and was released.
    void OnGain(std::uint16_t level, std::int32_t position) override;

    std::string m_tipName;
    std::string m_scriptName;
    // The line of the speaker, "monologue" or "textboxtype" line that opened the page, kept by
    // the pages after it that no such line opens: the page's read mark.
    std::int32_t m_line = 0;
    // 1 once the page has its resume line (the line that opened it, else the line of its first
    // letter). Cleared with the page.
    std::int32_t m_pageLineSet = 0;
    std::string m_voiceName;
    std::int32_t m_voiceEnded = 0;
    std::int32_t m_state = kShown;
    std::int32_t m_step = 0;  // frames of the current slide
    DecorativeText m_message;
    std::string m_nameFontKey;
    std::uint32_t m_nameColor = 0xFFFFFF;
    Text m_namePlate;
    std::int32_t m_slides = 0;     // exactly 1: slides; otherwise fades
    std::int32_t m_inputHeld = 0;  // set by the play scene, cleared once the window is shown
    LayoutObject m_box;
    LayoutObject m_clickWait;
    std::int32_t m_playerSpeaks = 0;
    Utility::IncrementCalculator m_slideCurve;
    std::int32_t m_withShadow = 1;
    std::int32_t m_withOutline = 1;
    Scenario::ScenarioConductor* m_conductor = nullptr;  // the play scene's; null in the backlog

    // Set by the play scene. The play scene's pending button name while it is the current
    // scene; null (or no hook) otherwise.
    std::function<std::string*()> m_pendingButton;
    // A window may be laid out by a definition of another name (a replay's "dialogue" by
    // "memory_dialogue"); empty: by its own name's.
    std::string m_definitionName;
    // Saves the backlog snapshot of a recorded page under the id the history gave it.
    std::function<void(int snapshotId)> m_saveHistory;

protected:
    bool Slides() const { return m_slides == 1; }
    // Mode "拡大" and the press handlers on every button of the box layout.
    void BindButtons();
    void OnButtonModeClick(Controls::Control* sender);
    void OnButtonClick(Controls::Control* sender);
    void BeginOpen();
    void BeginClose();
    // The characters of the face layers that are not leaving: shown or hidden at once.
    static void ShowFaceCharacters(bool shown);

private:
    std::string m_speakerName;
    std::map<int, TipLink> m_tipLinks;
};

}  // namespace Objects
