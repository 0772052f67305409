// A radio group over buttons of a layout: exactly one option is held, and a click that changes
// the held option reports it (event 6). The layout owns, draws and feeds the buttons; the group
// only binds their click handlers and keeps their held flags in order.
#pragma once

#include <string>
#include <vector>

#include "controls/Control.h"

namespace Objects {
class LayoutObject;
}

namespace Controls {

class Button;

class MultiSelect : public Control {
public:
    void Initialize() override {}
    // The buttons belong to the layout.
    void Finalize() override { m_options.clear(); }
    void Update() override {}
    void DrawWith(const Drawing::Matrix* /*parent*/) override {}
    void Draw() override {}

    // Appends the first part of each name that is a button, so indices count only those.
    void Bind(Objects::LayoutObject& layout, const std::vector<std::string>& names);
    // The first held option; -1 when none.
    int GetSelected() const;
    // Out-of-range indices are ignored. No event.
    void Select(int index);
    // Event 6 only when the held option changed.
    void OnOptionClick(Control* sender);

    std::vector<Button*> m_options;

private:
    void ReleaseAll();
};

}  // namespace Controls
