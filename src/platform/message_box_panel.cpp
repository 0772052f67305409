/*
 * Lays out, paints and runs the inside of a message box into a pixel canvas. The constructor wraps
 * the text (WrapText splits paragraphs, WrapParagraph fills lines character by character,
 * BreakPoint picks where an overflowing line ends), then places the icon, text and button
 * rectangles and fixes the box size. Paint reads only that layout and the focus index. OnKey,
 * OnPress and OnRelease share m_focus and m_pressed: a click chooses a button only when OnPress
 * and then OnRelease land on the same one.
 */
#include "platform/message_box_panel.h"

#include <algorithm>
#include <cmath>
#include <string_view>
#include <utility>

namespace Platform {
namespace {

constexpr int kMargin = 16;
constexpr int kIconSize = 32;
constexpr int kIconGap = 12;
constexpr int kLeading = 4;
constexpr int kButtonMinWidth = 88;
constexpr int kButtonPadding = 12;
constexpr int kButtonGap = 8;

constexpr std::uint32_t kTextBackground = 0xFFFFFFFF;
constexpr std::uint32_t kButtonBackground = 0xFFF0F0F0;
constexpr std::uint32_t kInk = 0xFF000000;
constexpr std::uint32_t kButtonFace = 0xFFE1E1E1;
constexpr std::uint32_t kButtonBorder = 0xFFADADAD;
constexpr std::uint32_t kFocusBorder = 0xFF0078D7;

// The characters of UTF-8 text, one string each (a stray byte is a character of its own).
std::vector<std::string> SplitCharacters(std::string_view text) {
    std::vector<std::string> characters;
    for (std::size_t at = 0; at < text.size();) {
        const unsigned char lead = static_cast<unsigned char>(text[at]);
        // The lead byte gives the length: 0xF0 and up four bytes, 0xE0 three, 0xC0 two, anything
        // else one, so a lone continuation byte stands alone. A sequence cut short at the end of
        // the text is clamped to what remains, and `at` advances by the real size, so the loop
        // always ends.
        const std::size_t size = lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 1;
        characters.emplace_back(text.substr(at, std::min(size, text.size() - at)));
        at += characters.back().size();
    }
    return characters;
}

// A single byte other than a blank: ASCII letters, digits, punctuation and "/" count as word
// bytes, while multi-byte Japanese letters do not.
bool IsWordByte(const std::string& character) { return character.size() == 1 && character != " "; }

// Characters that must not begin a line (、。，．」』）】 and their half-width kin): the break
// moves earlier, past every one of them that meets there.
bool IsClosing(const std::string& character) {
    for (const char* closing : {"、", "。", "，", "．", "」", "』", "）", "】", ")", ".", ","})
        if (character == closing) return true;
    return false;
}

// Where a line that overflows before `end` breaks: Japanese text between any two letters
// (never before a closing mark), a word or a path after its last blank or slash.
std::size_t BreakPoint(const std::vector<std::string>& characters, std::size_t start,
                       std::size_t end) {
    // Called only with start < end < characters.size(). Between two word bytes the break backs off
    // to just after a blank, slash or multi-byte letter; with none after start+1 it cuts the word
    // at `end`. Example: "abc/defgh" overflowing at end=7 finds "/" before index 4 and breaks
    // there, leaving "abc/".
    if (IsWordByte(characters[end]) && IsWordByte(characters[end - 1])) {
        for (std::size_t at = end; at > start + 1; --at) {
            const std::string& before = characters[at - 1];
            if (before == " " || before == "/" || !IsWordByte(before)) return at;
        }
        return end;
    }
    // Backs off over closing marks so none begins the next line: "あい。" overflowing at end=2 stops
    // at 1, and "い。" moves down together.
    std::size_t at = end;
    while (at > start + 1 && IsClosing(characters[at])) --at;
    // A run of closing marks reaching back to start+1 keeps the break at `end`, so a line never
    // ends before it has begun.
    return IsClosing(characters[at]) ? end : at;
}

void WrapParagraph(const GlyphFont& font, std::string_view paragraph, int maxWidth,
                   std::vector<std::string>& lines) {
    const std::vector<std::string> characters = SplitCharacters(paragraph);
    std::size_t start = 0;
    // The do-while gives an empty paragraph one empty line, so blank lines in the text stay in the
    // box.
    do {
        int width = 0;
        std::size_t end = start;
        while (end < characters.size()) {
            const int advance = font.MeasureUtf8(characters[end]);
            // Line width is the sum of each character's measured advance, so pairs are never
            // measured together.
            if (width + advance > maxWidth) break;
            width += advance;
            ++end;
        }
        if (end < characters.size())
            end = end == start ? start + 1 : BreakPoint(characters, start, end);
        std::string line;
        for (std::size_t at = start; at < end; ++at) line += characters[at];
        while (!line.empty() && line.back() == ' ') line.pop_back();
        lines.push_back(std::move(line));
        start = end;
        while (start < characters.size() && characters[start] == " ") ++start;
    } while (start < characters.size());
}

std::vector<std::string> WrapText(const GlyphFont& font, std::string_view text, int maxWidth) {
    std::vector<std::string> lines;
    for (std::size_t at = 0;;) {
        const std::size_t end = text.find('\n', at);
        // When no newline is left, `end` is npos and `end - at` exceeds the remaining length, so
        // substr takes the rest.
        std::string_view paragraph = text.substr(at, end - at);
        // Drops the carriage return of a CRLF line ending.
        if (!paragraph.empty() && paragraph.back() == '\r') paragraph.remove_suffix(1);
        WrapParagraph(font, paragraph, maxWidth, lines);
        if (end == std::string_view::npos) break;
        at = end + 1;
    }
    return lines;
}

// Mixes each of the three low colour bytes linearly and makes the result opaque. Example: under
// 0xFF, over 0x00, alpha 0.5 gives 127.5, rounded to 128.
std::uint32_t Blend(std::uint32_t under, std::uint32_t over, double alpha) {
    std::uint32_t out = 0xFF000000;
    for (int shift = 0; shift < 24; shift += 8) {
        const double u = (under >> shift) & 0xFF, o = (over >> shift) & 0xFF;
        out |= static_cast<std::uint32_t>(std::lround(u + (o - u) * alpha)) << shift;
    }
    return out;
}

void Fill(Canvas canvas, const BoxRect& rect, std::uint32_t colour) {
    // Clipped to the canvas, so a rectangle partly or wholly outside paints only what lies inside.
    for (int y = std::max(0, rect.y); y < std::min(canvas.height, rect.y + rect.height); ++y)
        for (int x = std::max(0, rect.x); x < std::min(canvas.width, rect.x + rect.width); ++x)
            canvas.pixels[y * canvas.width + x] = colour;
}

void Frame(Canvas canvas, const BoxRect& rect, int thickness, std::uint32_t colour) {
    // Four strips of `thickness` inside the rectangle; the corners are painted twice.
    Fill(canvas, {rect.x, rect.y, rect.width, thickness}, colour);
    Fill(canvas, {rect.x, rect.y + rect.height - thickness, rect.width, thickness}, colour);
    Fill(canvas, {rect.x, rect.y, thickness, rect.height}, colour);
    Fill(canvas, {rect.x + rect.width - thickness, rect.y, thickness, rect.height}, colour);
}

// A disc in the icon's colour with its sign in white, the edge smoothed over a pixel.
void PaintIcon(Canvas canvas, const BoxRect& area, MessageBoxIcon icon, const GlyphFont& font) {
    const std::uint32_t colour = icon == MessageBoxIcon::Stop      ? 0xFFD03030
                                 : icon == MessageBoxIcon::Warning ? 0xFFE0A000
                                                                   : 0xFF3070D0;
    const double centreX = area.x + area.width / 2.0, centreY = area.y + area.height / 2.0;
    const double radius = area.width / 2.0;
    // These writes are not clipped, so the icon area must lie inside the canvas.
    for (int y = area.y; y < area.y + area.height; ++y)
        for (int x = area.x; x < area.x + area.width; ++x) {
            const double distance = std::hypot(x + 0.5 - centreX, y + 0.5 - centreY);
            // Pixels are sampled at their centres; cover runs from 0 just outside the radius to 1
            // a pixel inside. Example: radius 16 at distance 15.6 gives cover 0.4.
            const double cover = std::clamp(radius - distance, 0.0, 1.0);
            std::uint32_t& pixel = canvas.pixels[y * canvas.width + x];
            if (cover > 0) pixel = Blend(pixel, colour, cover);
        }
    const std::string sign = icon == MessageBoxIcon::Stop      ? "×"
                             : icon == MessageBoxIcon::Warning ? "!"
                                                               : "i";
    // The sign is centred by its measured width, with its baseline two fifths of the ascent below
    // the disc's centre.
    font.DrawUtf8(canvas, static_cast<int>(centreX) - font.MeasureUtf8(sign) / 2,
                  static_cast<int>(centreY) + font.GetAscent() * 2 / 5, sign, 0xFFFFFFFF);
}

}  // namespace

MessageBoxPanel::MessageBoxPanel(const GlyphFont& font, const std::string& text,
                                 MessageBoxIcon icon, std::vector<std::string> labels)
    : m_font(font), m_icon(icon), m_labels(std::move(labels)) {
    // The text area is only as wide as its widest wrapped line, so a short message gives a narrow
    // box.
    m_lines = WrapText(font, text, kMaxTextWidth);
    int textWidth = 0;
    for (const std::string& line : m_lines) textWidth = std::max(textWidth, font.MeasureUtf8(line));
    // Lines a whole letter (ascent and descent) and some leading apart, so that the last one
    // stays inside.
    int ignored = 0;
    font.GetTextExtent("", ignored, m_lineHeight);
    m_lineHeight = std::max(m_lineHeight, font.GetLineHeight()) + kLeading;
    m_iconArea = {kMargin, kMargin, kIconSize, kIconSize};
    m_textArea = {kMargin + kIconSize + kIconGap, kMargin, textWidth,
                  m_lineHeight * static_cast<int>(m_lines.size())};

    const int buttonHeight = m_lineHeight + kButtonPadding;
    int buttonsWidth = 0;
    std::vector<int> widths;
    for (const std::string& label : m_labels) {
        // Each button is its label plus padding on both sides, but at least kButtonMinWidth: a
        // 40-pixel label gives 64, raised to 88.
        widths.push_back(std::max(kButtonMinWidth, font.MeasureUtf8(label) + 2 * kButtonPadding));
        // The gap is counted before every button but the first.
        buttonsWidth += widths.back() + (widths.size() > 1 ? kButtonGap : 0);
    }
    // The box is wide enough for the right edge of the text or the button row after the left
    // margin, whichever is wider, plus the right margin.
    m_width = std::max(m_textArea.x + m_textArea.width, buttonsWidth + kMargin) + kMargin;
    const int buttonsTop =
        std::max(m_iconArea.y + m_iconArea.height, m_textArea.y + m_textArea.height) + kMargin;
    m_height = buttonsTop + kButtonPadding + buttonHeight + kButtonPadding;
    // Right-aligned in the strip below the text, as desktop dialogs place them.
    int x = m_width - kMargin - buttonsWidth;
    for (int width : widths) {
        m_buttons.push_back({x, buttonsTop + kButtonPadding, width, buttonHeight});
        x += width + kButtonGap;
    }
}

void MessageBoxPanel::Paint(Canvas canvas) const {
    // The grey strip starts one padding above the buttons; with no buttons the whole box is text
    // background.
    const int stripTop = m_buttons.empty() ? m_height : m_buttons.front().y - kButtonPadding;
    Fill(canvas, {0, 0, m_width, stripTop}, kTextBackground);
    Fill(canvas, {0, stripTop, m_width, m_height - stripTop}, kButtonBackground);
    PaintIcon(canvas, m_iconArea, m_icon, m_font);
    for (std::size_t i = 0; i < m_lines.size(); ++i)
        m_font.DrawUtf8(
            canvas, m_textArea.x,
            m_textArea.y + static_cast<int>(i) * m_lineHeight + kLeading / 2 + m_font.GetAscent(),
            m_lines[i], kInk);
    for (std::size_t i = 0; i < m_buttons.size(); ++i) {
        const BoxRect& button = m_buttons[i];
        Fill(canvas, button, kButtonFace);
        const bool focused = static_cast<int>(i) == m_focus;
        Frame(canvas, button, focused ? 2 : 1, focused ? kFocusBorder : kButtonBorder);
        // The label is centred in its button by its measured width.
        const int labelX = button.x + (button.width - m_font.MeasureUtf8(m_labels[i])) / 2;
        m_font.DrawUtf8(canvas, labelX,
                        button.y + (kButtonPadding + kLeading) / 2 + m_font.GetAscent(),
                        m_labels[i], kInk);
    }
}

std::optional<int> MessageBoxPanel::OnKey(BoxKey key) {
    const int count = static_cast<int>(m_labels.size());
    switch (key) {
        case BoxKey::Activate:
            return m_focus;
        case BoxKey::Cancel:
            return GetCloseAnswer();
        case BoxKey::Previous:
            // Adding count - 1 rather than subtracting 1 keeps the modulo non-negative: from 0
            // with two buttons the focus wraps to 1. A panel without labels would divide by zero
            // here.
            m_focus = (m_focus + count - 1) % count;
            break;
        case BoxKey::Next:
            m_focus = (m_focus + 1) % count;
            break;
    }
    return std::nullopt;
}

void MessageBoxPanel::OnPress(int x, int y) {
    // A press outside every button clears m_pressed, so the release that follows chooses nothing.
    m_pressed = ButtonAt(x, y);
    if (m_pressed) m_focus = *m_pressed;
}

std::optional<int> MessageBoxPanel::OnRelease(int x, int y) {
    // The press is consumed whatever the release hits, so a second release without a new press
    // returns nothing.
    const std::optional<int> pressed = std::exchange(m_pressed, std::nullopt);
    return pressed && pressed == ButtonAt(x, y) ? pressed : std::nullopt;
}

std::optional<int> MessageBoxPanel::ButtonAt(int x, int y) const {
    for (std::size_t i = 0; i < m_buttons.size(); ++i)
        if (m_buttons[i].Contains(x, y)) return static_cast<int>(i);
    return std::nullopt;
}

}  // namespace Platform
