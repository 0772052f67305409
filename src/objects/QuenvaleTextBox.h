// The game's message window: shows the heroine's affection by tinting its buttons and its part
// "box_u", and can flash: a copy of "box_u" grows and fades over the window while a sound
// plays. The game's play scene makes one for every text-box definition. Main thread only.
#pragma once

#include <cstdint>
#include <string>

#include "objects/BoardPtr.h"
#include "objects/TextBox.h"

namespace Objects {

class QuenvaleTextBox : public TextBox {
public:
    static constexpr int kFlashFadeStep = 20;  // from 255 the flash lasts 13 frames
    static constexpr float kFlashScaleStep = 0.01f;

    // The window's Finalize, then the flash board goes.
    void Finalize() override;
    void Update() override;
    void Draw() override;
    // The window's LoadLayout; the first one that finds "box_u" makes the flash board.
    void LoadLayout(const std::string& boxLayout, const std::string& clickWaitLayout) override;

    // Tints by an affection percentage (0 to 100): the buttons from mid grey to white,
    // "box_u" from black to white. `flash` 1 starts the flash over "box_u", with the sound
    // SystemSetting.loveUpSe when `withSound` is 1.
    void SetAffection(int percent, int flash, int withSound);

    BoardPtr m_flashBoard;  // shares the texture of "box_u"
    std::int32_t m_flashActive = 0;
    float m_flashScale = 1.0f;  // given to the flash board in the next frame
};

}  // namespace Objects
