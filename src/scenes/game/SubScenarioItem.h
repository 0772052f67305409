// One row of the sub-scenario room's list, built from the layout "SP_Memory_Box": the entry's
// numbered title (masked while its unlock variable is below 1), a hover frame and a new or
// seen mark. The entry's flag name is both its unlock variable and the script it replays.
// A release over the upper half of the title clicks an unlocked row. Main thread only.
#pragma once

#include <string>

#include "controls/Control.h"
#include "objects/LayoutObject.h"
#include "objects/Text.h"

namespace Scenes {

struct SubScenarioEntry {
    int number = 0;
    std::string title;
    std::string flagName;
};

class SubScenarioItem : public Controls::Control {
public:
    static constexpr const char* kLayout = "SP_Memory_Box";
    // Titles holding this phrase are labelled "SPECIAL" instead of numbered.
    static constexpr const char* kSpecialKeyword = "ミナの夢路";  // UTF-8

    int GetWidth() override { return 0; }
    int GetHeight() override { return 0; }
    // Loads the row layout, shown, with its hover frame hidden.
    void Initialize() override;
    void Finalize() override;
    void Update() override;
    void DrawWith(const Drawing::Matrix*) override {}
    void Draw() override;

    // Shows the entry (not owned; it must outlive the row or be replaced first) as list
    // position `number`, with the marks of its unlock state.
    void SetEntry(const SubScenarioEntry* entry, int number);
    void SetState(int seen, int isNew);
    // The entry's unlock variable; 0 without an entry or variable.
    int GetUnlockState() const;

    void OnLeftButtonUp(const Input::Point& position) override;
    void OnMouseMove(const Input::Point& position) override;

    const SubScenarioEntry* m_entry = nullptr;
    Objects::LayoutObject m_layout;
    Objects::Text m_label;

private:
    // Only the upper half of the label counts.
    bool InLabel(const Input::Point& position);
};

}  // namespace Scenes
