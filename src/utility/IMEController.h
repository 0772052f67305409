// The text field's side of Japanese input: renders the composition being typed (the clause
// under conversion underlined in red) into a 256x64 picture on a key colour, copies it into a
// texture in which the key colour is transparent, and keeps the last composition, which the
// field appends to its value when the composition ends. Main thread only.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace Drawing {
class Texture;
}

namespace Utility {

class IMEController {
public:
    static constexpr int kWidth = 256;
    static constexpr int kHeight = 64;
    // RGB(0, 187, 255): becomes transparent in the texture.
    static constexpr std::uint32_t kKeyColor = 0xFF00BBFF;

    IMEController();
    virtual ~IMEController();
    IMEController(const IMEController&) = delete;
    IMEController& operator=(const IMEController&) = delete;

    // Turns Japanese input on for the game window and prepares the picture.
    void Begin();
    void End();
    // Draws the current composition, or, once it is committed, the result.
    void RenderComposition();
    void CopyToTexture(Drawing::Texture& texture) const;
    std::string GetComposition() const { return m_lastComposition; }
    // The field empties the stored composition once it has used it.
    void ClearComposition() { m_lastComposition.clear(); }
    // Draws `text` at (x, y) and underlines its bytes from `start` to `end`.
    void DrawUnderlined(const std::string& text, std::size_t start, std::size_t end, int x, int y);

    // The rendered picture, 0xAARRGGBB, rows of kWidth pixels.
    const std::vector<std::uint32_t>& GetPixels() const { return m_pixels; }

private:
    void DrawText(const std::string& text, int x, int y);

    bool m_begun = false;
    std::vector<std::uint32_t> m_pixels;
    std::string m_lastComposition;
};

}  // namespace Utility
