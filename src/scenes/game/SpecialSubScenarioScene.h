// The sub-scenario room of the extras: the short extra scenarios of one character at a time
// (a type button per character) in a list of ten rows that scrolls by buttons and a bar, and
// the replay of an unlocked one in the replay scene, which hands the room back when its
// script ends. Opened from the extras menu. Main thread only.
#pragma once

#include <array>
#include <memory>
#include <vector>

#include "scenes/Scene.h"
#include "scenes/game/SubScenarioItem.h"

namespace Scenes {

class SpecialSubScenarioScene : public Scene {
public:
    static constexpr const char* kClassName = "SpecialSubScenarioScene";
    static constexpr const char* kLayout = "SP_Memory";
    static constexpr int kRowCount = 10;
    static constexpr int kTypeButtonCount = 7;
    using Entry = SubScenarioEntry;

    void Initialize() override;
    void Finalize() override;
    void Update() override;
    void DrawScene(Platform::GpuDevice* device) override;
    // Back from a replay: the room's music again and the replay's voices unloaded.
    void Resume() override;
    // To the return-to scene, else to a new extras menu.
    void Back(Controls::Control* sender) override;

    void OnLeftButtonUp(const Input::Point& position) override;
    void OnMouseMove(const Input::Point& position) override;

    // The entries of a type (0-based) in table order; the list starts at its top.
    void LoadItems(int type);
    void ClearItems();
    // Shows entries from `first` in the rows; rows without an entry are hidden.
    void ShowPage(int first);

    void OnCharacterButton(Controls::Control* sender);
    void OnScrollbarChanged(Controls::Control* sender);
    void OnScrollUp(Controls::Control* sender);
    void OnScrollDown(Controls::Control* sender);
    // Replays the clicked row's entry.
    void OnItem(Controls::Control* sender);

    std::vector<std::unique_ptr<Entry>> m_entries;
    std::array<SubScenarioItem, kRowCount> m_rows;
    int m_firstResume = 1;
    int m_typeButtonCount = kTypeButtonCount;
    int m_first = 0;

private:
    void BindItems();
    void CreateButtons();
    // Moves the list by one row and the bar with it.
    void ScrollBy(int step);
    int GetLastFirst() const;
};

}  // namespace Scenes
