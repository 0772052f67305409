// A seven-step level made of seven buttons of a layout: clicking the n-th button holds buttons
// 1 to n and reports the value change (event 6). The layout owns, draws and feeds the buttons;
// the slider only binds their click handlers and keeps their held flags in order.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "controls/Control.h"

namespace Objects {
class LayoutObject;
}

namespace Controls {

class Button;

class VolumeSlider : public Control {
public:
    static constexpr int kSteps = 7;

    void Initialize() override {}
    // The buttons belong to the layout; the level stays for the owner to read.
    void Finalize() override;
    void Update() override {}
    void DrawWith(const Drawing::Matrix* /*parent*/) override {}
    void Draw() override {}

    // Step i is the first part named names[i] when it is a button; otherwise it stays empty.
    void Bind(Objects::LayoutObject& layout, const std::array<std::string, kSteps>& names);
    // Levels from kSteps up are ignored; a negative level is stored and releases every step.
    // No event.
    void SetLevel(int level);
    // Event 6 on every click, changed or not.
    void OnStepClick(Control* sender);

    std::array<Button*, kSteps> m_steps{};
    std::int32_t m_level = 0;

private:
    void ReleaseAll();
};

}  // namespace Controls
