/*
 * Makes a radio group from named layout buttons: each bound button's click runs OnOptionClick,
 * which releases every option, holds the sender and fires event 6 if the first held index changed.
 * The buttons' held flags are the only selection state, and GetSelected reads them back by
 * scanning.
 */
#include "controls/MultiSelect.h"

#include "controls/Button.h"
#include "objects/LayoutObject.h"

namespace Controls {

void MultiSelect::Bind(Objects::LayoutObject& layout, const std::vector<std::string>& names) {
    for (const std::string& name : names) {
        auto* button = dynamic_cast<Button*>(layout.FindPart(name));
        if (button == nullptr) continue;
        m_options.push_back(button);
        button->AddHandler(EventClick, MakeHandler(this, &MultiSelect::OnOptionClick));
    }
}

int MultiSelect::GetSelected() const {
    for (std::size_t i = 0; i < m_options.size(); ++i) {
        if (m_options[i]->m_held != 0) return static_cast<int>(i);
    }
    return -1;
}

void MultiSelect::Select(int index) {
    if (index < 0 || static_cast<std::size_t>(index) >= m_options.size()) return;
    ReleaseAll();
    m_options[index]->m_held = 1;
}

void MultiSelect::OnOptionClick(Control* sender) {
    const int previous = GetSelected();
    if (auto* button = dynamic_cast<Button*>(sender)) {
        ReleaseAll();
        button->m_held = 1;
    }
    // A sender that is not a Button changes nothing, so both scans return the same index and no
    // event fires.
    if (GetSelected() != previous) FireEvent(EventValueChanged);
}

void MultiSelect::ReleaseAll() {
    for (Button* option : m_options) {
        if (option->m_held != 0) option->m_state = Button::StateNormal;
        option->m_held = 0;
    }
}

}  // namespace Controls
