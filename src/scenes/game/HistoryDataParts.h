// One row of the backlog: a spoken line (speaker icon, name, text, voice and return buttons),
// a monologue (only the button that opens its text) or the marker of an earlier jump back.
// The row owns its layout "History_Box" and its two texts; the backlog screen fills it from a
// history entry, moves it into place and forwards the pointer to it. Main thread only.
#pragma once

#include <string>

#include "controls/Control.h"
#include "objects/LayoutObject.h"
#include "objects/Text.h"

namespace Scenes {

class HistoryDataParts : public Controls::Control {
public:
    static constexpr const char* kMonologueName = "__monologue__";
    static constexpr const char* kSceneBackName = "__sceneback__";
    static constexpr const char* kHeroineName = "__heroine__";
    static constexpr const char* kVoiceButton = "history_voice";
    static constexpr const char* kReturnButton = "history_return";
    static constexpr const char* kMonologueButton = "history_monologue";

    // Loads the layout, places the texts on their boards and shows the stored entry.
    void Initialize() override;
    void Finalize() override;
    // Layout, then name text, then message text; only while the row is visible.
    void Update() override;
    void DrawWith(const Drawing::Matrix* parent) override;
    void Draw() override { DrawWith(nullptr); }

    // Offsets every layout part and both texts.
    void MoveBy(float dx, float dy);
    // Shows the row as the speaker name says: monologue, jump-back marker or spoken line.
    void ApplyEntryKind();

    // To the row layout, whose buttons then react; nothing else reaches a row.
    void OnLeftButtonDown(const Input::Point& position) override;
    void OnLeftButtonUp(const Input::Point& position) override;
    void OnMouseMove(const Input::Point& position) override;

    std::string m_voiceName;
    Objects::LayoutObject m_layout;
    int m_entryNumber = 0;  // the history index the row shows
    std::string m_speakerName;
    std::string m_text;
    Objects::Text m_nameText;
    Objects::Text m_messageText;
    int m_nameShown = 0;
    int m_textShown = 0;
    int m_iconU = -1;  // -1: the speaker has no icon row
    int m_iconV = -1;
    int m_fallbackU = 0;
    int m_fallbackV = 0;

private:
    void ShowMonologueRow();
    void ShowSceneBackRow();
    void ShowSpeechRow();
    // Clears both texts and hides everything but what the caller shows again.
    void HideSpeechParts();
    void SetPartVisible(const char* name, int visible);
    // The row's button whose name contains the text, given the enlarge hover mode.
    void PrepareButton(const char* name, int visible);
    void ShowIcon();
};

}  // namespace Scenes
