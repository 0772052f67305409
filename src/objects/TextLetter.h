// One character of on-screen text: rendered once, when it is added, into a texture of its own
// as a bold path with an optional shadow and an outline, and afterwards drawn as one quad.
//
// The board's opacity is the letter's visibility; the owning text drives it. A letter whose
// measured size is zero (or whose board could not be made) has no board: it is drawn as
// nothing and counts as fully shown. Main thread only.
#pragma once

#include <cstdint>
#include <string>

#include "drawing/Matrix.h"
#include "objects/BoardPtr.h"

namespace Objects {

// A face and a size joined as one text, e.g. "メイリオ22": the face followed by the size in
// decimal, at least two digits. The size is the run of digits that ends the key, so sizes of
// any length read back; faces ending in an ASCII digit cannot be told from their size.
std::string MakeFontKey(const std::string& face, int size);
// False (face empty, size 0) when the key does not end in a digit.
bool ReadFontKey(const std::string& fontKey, std::string& face, int& size);

// The colours and switches of a glyph; only the RGB of each colour is used.
struct LetterColors {
    std::uint32_t vertexColor = 0xFFFFFFFF;  // tints the quad
    int withShadow = 1;
    int withOutline = 1;
    std::uint32_t textColor = 0xFFFFFFFF;
    std::uint32_t shadowColor = 0;
    std::uint32_t outlineColor = 0;
};

class TextLetter {
public:
    TextLetter() = default;
    virtual ~TextLetter() = default;
    TextLetter(const TextLetter&) = delete;
    TextLetter& operator=(const TextLetter&) = delete;

    // Renders `text` (normally one character) into a new board; `m_vertical` must be set.
    // Nothing for an empty text.
    void Render(const std::string& fontKey, const std::string& text, const LetterColors& colors);
    // The glyph box of `text` with a point font of `size`: a one-byte text is its own extent
    // w x h widened to w + w/2 + w/5; any other is the extent of "あ" widened to w + w/5;
    // the height is h + h/10.
    static void MeasureText(int size, const std::string& face, const std::string& text, int& width,
                            int& height);
    // Draws under the owning text's transform (its position already applied).
    void Draw(const Drawing::Matrix& textMatrix);

    // The measured size, also when no board could be made.
    int GetWidth() const { return m_width; }
    int GetHeight() const { return m_height; }
    // 255 without a board: there is nothing left to reveal.
    int GetOpacity() const;
    void SetOpacity(int opacity);
    void SetColor(std::uint32_t color);

    std::int32_t m_x = 0;  // top-left corner in the owning text's coordinates
    std::int32_t m_y = 0;
    BoardPtr m_board;
    std::int32_t m_vertical = 0;  // 1 in vertically written text

private:
    int m_width = 0;
    int m_height = 0;
};

}  // namespace Objects
