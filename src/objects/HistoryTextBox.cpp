/*
 * Specialises TextBox for the backlog window by fixing its definition, pairing fade, visibility
 * and button switches, and replacing the page in one call.
 */
#include "objects/HistoryTextBox.h"

#include "debug/DebugManager.h"

namespace Objects {

void HistoryTextBox::LoadLayout(const std::string& boxLayout, const std::string& clickWaitLayout) {
    TextBox::LoadLayout(boxLayout, clickWaitLayout);
    m_state = kShown;
    m_step = 0;
    // Without the definition only the log is written: the box keeps kShown and the state
    // TextBox::LoadLayout left, and is not hidden.
    const auto* definition = FindDefinition(kDefinition);
    if (!definition) {
        Debug::DebugManager::Log(std::string(kDefinition) + " textbox initialize error(" +
                                 boxLayout + ")\n");
        return;
    }
    ApplyDefinition(*definition);
    m_namePlate.m_visible = 0;
    HideNow();
}

void HistoryTextBox::ChangeState(int state) {
    m_state = state;
    m_visible = 1;
}

void HistoryTextBox::ShowNow() {
    ShowFadeNow();
    m_visible = 1;
    EnableButtons(1);
}

void HistoryTextBox::HideNow() {
    HideFadeNow();
    m_visible = 0;
    EnableButtons(0);
}

void HistoryTextBox::SetText(const std::string& text) {
    // Clearing first keeps the new entry from adding to the previous one.
    m_message.Clear();
    m_message.SetStyledText(text, m_historyFontKey, m_historyColor, m_withShadow, m_withOutline,
                            m_historyColor, m_historyShadowColor, m_historyOutlineColor);
}

}  // namespace Objects
