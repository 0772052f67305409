// The window of the backlog screen in which a monologue entry of the message history is shown
// whole. It always takes the text-box definition "history", never animates by itself, shows
// and hides with its visibility, hides its name plate and sets a whole text at once in the
// history font. The backlog screen gives it no conductor. Main thread only.
#pragma once

#include <cstdint>
#include <string>

#include "objects/TextBox.h"

namespace Objects {

class HistoryTextBox : public TextBox {
public:
    static constexpr const char* kDefinition = "history";

    // The window's LoadLayout, then the definition "history", name plate hidden, hidden.
    void LoadLayout(const std::string& boxLayout, const std::string& clickWaitLayout) override;
    // Sets the state and shows the window; no slide is set up and no face is touched.
    void ChangeState(int state) override;
    // Shown and visible, buttons enabled.
    void ShowNow() override;
    // Hidden and invisible, buttons disabled.
    void HideNow() override;

    // Replaces the page by the whole text, shown at once, in the history font and colours.
    void SetText(const std::string& text);

    std::string m_historyFontKey;
    std::uint32_t m_historyColor = 0;
    std::uint32_t m_historyShadowColor = 0;
    std::uint32_t m_historyOutlineColor = 0;
};

}  // namespace Objects
