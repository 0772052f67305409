// Glyphs: fonts looked up by face name and text drawn on the CPU.
//
// Face names are CP932 and may be Windows faces (the game data names "メイリオ" and
// "ＭＳ ゴシック"); they are looked up with fontconfig for Japanese text, and a face that is
// not installed falls back to IPAGothic. Main thread only.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

namespace Platform {

// A CPU picture: 32-bit BGRA pixels (0xAARRGGBB as integers), rows of `width` pixels.
struct Canvas {
    std::uint32_t* pixels;
    int width;
    int height;
};

// How a letter's bold path is painted, back to front: the shadow, offset by a tenth of the
// size, at alpha 0x40; the outline, a 0.3-pixel pen at alpha 0xC0 (without an outline, a
// 0.2-pixel pen in the text colour); the fill. Only the RGB of each colour is used.
struct LetterStyle {
    bool withShadow = true;
    bool withOutline = true;
    std::uint32_t textColor = 0;
    std::uint32_t shadowColor = 0;
    std::uint32_t outlineColor = 0;
    bool vertical = false;
};

class GlyphFont {
public:
    // The face at a pixel size; null when no font at all can be opened. A face that is not
    // installed falls back to IPAGothic; look-ups are remembered per face name.
    static std::unique_ptr<GlyphFont> Open(const std::string& face, int pixelSize);
    // A point size at the screen's 96 dots per inch, in pixels.
    static int PointsToPixels(int points) { return (points * 96 + 36) / 72; }
    ~GlyphFont();
    GlyphFont(const GlyphFont&) = delete;
    GlyphFont& operator=(const GlyphFont&) = delete;

    int GetAscent() const;
    int GetLineHeight() const;
    // Advance width of CP932 text, in pixels.
    int MeasureText(const std::string& text) const;
    // Draws CP932 text with its baseline at `baselineY`, blending `colour` (0xAARRGGBB) by
    // the glyphs' coverage; clipped to the canvas. Returns the pen position after the text.
    int DrawText(Canvas canvas, int x, int baselineY, const std::string& text,
                 std::uint32_t colour) const;
    // The same for UTF-8 text, which may hold letters CP932 lacks (file names in the
    // platform's own message boxes).
    int MeasureUtf8(const std::string& utf8) const;
    int DrawUtf8(Canvas canvas, int x, int baselineY, const std::string& utf8,
                 std::uint32_t colour) const;

    // The extent of CP932 text as the letters measure it: the advance width, and the line
    // height (ascent plus descent).
    void GetTextExtent(const std::string& text, int& width, int& height) const;
    // Paints one letter (CP932) as a bold path whose em box starts at the canvas's top-left
    // corner; the canvas starts transparent and receives straight (not premultiplied) BGRA.
    void DrawLetterPath(Canvas canvas, const std::string& text, const LetterStyle& style) const;

private:
    struct Face;
    explicit GlyphFont(std::unique_ptr<Face> face);
    int Measure(const std::u32string& letters) const;
    int Draw(Canvas canvas, int x, int baselineY, const std::u32string& letters,
             std::uint32_t colour) const;
    std::unique_ptr<Face> m_face;
};

}  // namespace Platform
