/*
 * Holds a level across seven layout buttons. Bind hooks each found button's click to OnStepClick,
 * which looks up the sender's index and calls SetLevel. SetLevel releases every step and then
 * holds steps 0 through the level.
 */
#include "controls/VolumeSlider.h"

#include <algorithm>

#include "controls/Button.h"
#include "objects/LayoutObject.h"

namespace Controls {

void VolumeSlider::Finalize() { m_steps.fill(nullptr); }

void VolumeSlider::Bind(Objects::LayoutObject& layout,
                        const std::array<std::string, kSteps>& names) {
    for (int i = 0; i < kSteps; ++i) {
        m_steps[i] = dynamic_cast<Button*>(layout.FindPart(names[i]));
        if (m_steps[i] != nullptr) {
            m_steps[i]->AddHandler(EventClick, MakeHandler(this, &VolumeSlider::OnStepClick));
        }
    }
}

void VolumeSlider::SetLevel(int level) {
    if (level >= kSteps) return;
    m_level = level;
    // Without a first step the level is stored, but no button flags change.
    if (m_steps[0] == nullptr) return;
    ReleaseAll();
    for (int i = 0; i <= level; ++i) {
        if (m_steps[i] != nullptr) m_steps[i]->m_held = 1;
    }
}

void VolumeSlider::OnStepClick(Control* sender) {
    // Releasing first leaves every step released when the sender is not one of the steps; event 6
    // still fires. Example: clicking index 2 holds steps 0, 1 and 2.
    ReleaseAll();
    const auto found = std::find(m_steps.begin(), m_steps.end(), sender);
    if (sender != nullptr && found != m_steps.end()) {
        SetLevel(static_cast<int>(found - m_steps.begin()));
    }
    FireEvent(EventValueChanged);
}

void VolumeSlider::ReleaseAll() {
    for (Button* step : m_steps) {
        if (step == nullptr) continue;
        if (step->m_held != 0) step->m_state = Button::StateNormal;
        step->m_held = 0;
    }
}

}  // namespace Controls
