// The backlog: the message history of the current play four entries at a time, over a copy of
// the play scene's last frame. Each spoken line can replay its voice or take the game back to
// the moment of that line (its backlog snapshot, id 500 + entry number, in the history
// database); a monologue opens its text in the backlog's own window. Opened by the play
// scene, which is its return-to scene. Main thread only.
#pragma once

#include <array>
#include <string>

#include "objects/HistoryTextBox.h"
#include "scenes/Scene.h"
#include "scenes/game/HistoryDataParts.h"

namespace Controls {
class Scrollbar;
}

namespace Scenes {

class ScenarioScene;

class HistoryScene : public Scene {
public:
    static constexpr const char* kClassName = "HistoryScene";
    static constexpr int kRowCount = 4;

    void Initialize() override;
    void Finalize() override;
    void Update() override;
    // The play scene's picture first (the scene's objects), then the layout, rows and window.
    void DrawScene(Platform::GpuDevice* device) override;

    void OnPageUp(Controls::Control* sender);
    void OnLineUp(Controls::Control* sender);
    void OnLineDown(Controls::Control* sender);
    void OnPageDown(Controls::Control* sender);
    void OnScrollbarChanged(Controls::Control* sender);
    void OnVoiceButton(Controls::Control* sender);
    void OnReturnButton(Controls::Control* sender);
    void OnMonologueButton(Controls::Control* sender);

    // Shows the entries from `m_first` in the rows; rows without an entry are hidden.
    void Refresh();
    void SetScrollPosition(int first);
    // Takes the play scene back to entry `entryNumber`; false, nothing changed but the sounds
    // once the snapshot was found, when that cannot be done.
    bool ReturnToEntry(int entryNumber);

    // While the monologue window is involved it takes the pointer, by the rules in the .cpp.
    void OnLeftButtonDown(const Input::Point& position) override;
    void OnLeftButtonUp(const Input::Point& position) override;
    void OnRightButtonUp(const Input::Point& position) override;
    void OnWheel(int delta) override;
    void OnMouseMove(const Input::Point& position) override;

    std::array<HistoryDataParts, kRowCount> m_rows;
    Objects::HistoryTextBox m_textBox;
    int m_first = 0;
    int m_entryCount = 0;
    Controls::Scrollbar* m_scrollbar = nullptr;  // a part of the layout, or none
    int m_fallbackU = 0;
    int m_fallbackV = 0;
    std::string m_lastVoice;

private:
    void CreateEntryButtons();
    void CreateTextBox();
    void LoadIconUv();
    void LoadRow(HistoryDataParts& row, const std::string& voice, const std::string& name,
                 const std::string& text);
    // first = the value, then SetScrollPosition and Refresh.
    void ScrollTo(int first);
    int GetLastFirst() const;
    bool IsTextBoxHidden() const { return m_textBox.m_state == Objects::TextBox::kHidden; }
    bool IsTextBoxShown() const { return m_textBox.m_state == Objects::TextBox::kShown; }
    void ForwardToRows(void (HistoryDataParts::*call)(const Input::Point&),
                       const Input::Point& position);
    void AddSceneBackEntry(ScenarioScene& play);
};

}  // namespace Scenes
