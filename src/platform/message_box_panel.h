// The inside of a message box: its text wrapped to the box's width, an icon and a row of
// buttons, painted on the CPU with the game's own fonts. Drawing it ourselves rather than
// through the desktop's dialog keeps Japanese text readable whatever the desktop's locale and
// installed core fonts. Strings are UTF-8, so that a file name shows as it is.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "platform/glyph.h"
#include "platform/system.h"

namespace Platform {

struct BoxRect {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
    bool Contains(int px, int py) const {
        return px >= x && px < x + width && py >= y && py < y + height;
    }
};

// What the keyboard asks of a box.
enum class BoxKey { Activate, Cancel, Previous, Next };

class MessageBoxPanel {
public:
    // Lines of text wider than this are wrapped: thirty full-width letters fit.
    static constexpr int kMaxTextWidth = 480;

    // `labels` (at least one) name the buttons from left to right; the first has the focus,
    // the last is the answer of a box closed without a choice (the only button of a notice,
    // the negative one of a question).
    MessageBoxPanel(const GlyphFont& font, const std::string& text, MessageBoxIcon icon,
                    std::vector<std::string> labels);

    // A box that only informs: its one button, "OK", closes it.
    static MessageBoxPanel Notice(const GlyphFont& font, const std::string& text,
                                  MessageBoxIcon icon) {
        return MessageBoxPanel(font, text, icon, {"OK"});
    }

    int GetWidth() const { return m_width; }
    int GetHeight() const { return m_height; }
    const std::vector<std::string>& GetLines() const { return m_lines; }
    BoxRect GetTextArea() const { return m_textArea; }
    BoxRect GetIconArea() const { return m_iconArea; }
    const std::vector<std::string>& GetLabels() const { return m_labels; }
    const std::vector<BoxRect>& GetButtons() const { return m_buttons; }
    int GetFocus() const { return m_focus; }

    // Paints the whole box into a canvas of the panel's size.
    void Paint(Canvas canvas) const;

    // The button chosen by a key, if any; other keys move the focus.
    std::optional<int> OnKey(BoxKey key);
    // A click chooses the button it was both pressed and released on.
    void OnPress(int x, int y);
    std::optional<int> OnRelease(int x, int y);
    int GetCloseAnswer() const { return static_cast<int>(m_labels.size()) - 1; }

private:
    std::optional<int> ButtonAt(int x, int y) const;

    const GlyphFont& m_font;
    MessageBoxIcon m_icon;
    std::vector<std::string> m_labels;
    std::vector<std::string> m_lines;
    int m_lineHeight = 0;
    int m_width = 0;
    int m_height = 0;
    BoxRect m_textArea;
    BoxRect m_iconArea;
    std::vector<BoxRect> m_buttons;
    int m_focus = 0;
    std::optional<int> m_pressed;
};

}  // namespace Platform
