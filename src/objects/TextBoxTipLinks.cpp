// Glossary links of the message window: rectangles over the letters added while a tip word
// was open, clickable once the reveal has reached them.
#include "drawing/TextureBoard.h"
#include "input/MouseDecorater.h"
#include "objects/TextBox.h"

namespace Objects {

void TextBox::AddTipLink(int left, int top, int right, int bottom, int index) {
    if (m_tipName.empty() || m_tipLinks.contains(index)) return;
    const int x = TruncateToInt(m_message.m_x);
    const int y = TruncateToInt(m_message.m_y);
    // The bottom is raised by 8 pixels, the empty space under a letter's glyph.
    m_tipLinks.emplace(index, TipLink{m_tipName, left + x, top + y, right + x,
                                      bottom + TruncateToInt(m_message.m_y - 8)});
}

void TextBox::AddTipLinkAt(int index) {
    const auto& letters = m_message.GetLetters();
    if (m_tipName.empty() || index < 0 || static_cast<std::size_t>(index) >= letters.size()) return;
    const TextLetter& letter = *letters[static_cast<std::size_t>(index)];
    const int width = letter.m_board ? letter.m_board->GetWidth() : letter.GetWidth();
    const int height = letter.m_board ? letter.m_board->GetHeight() : letter.GetHeight();
    AddTipLink(letter.m_x, letter.m_y, letter.m_x + width, letter.m_y + height, index);
}

const TextBox::TipLink* TextBox::HitTestTipLink(const Input::Point& point) {
    if (m_state != kShown) return nullptr;
    for (const auto& [index, link] : m_tipLinks) {
        if (index >= m_message.m_revealed) continue;  // not yet revealed: not yet a link
        if (point.x >= link.left && point.x < link.right && point.y >= link.top &&
            point.y < link.bottom) {
            Input::MouseDecorater::Request(Input::MouseDecorater::Hand);
            return &link;
        }
    }
    return nullptr;
}

}  // namespace Objects
