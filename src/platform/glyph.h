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

class GlyphFont {
public:
    // The face at a pixel size; null when no font at all can be opened.
    static std::unique_ptr<GlyphFont> Open(const std::string& face, int pixelSize);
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

private:
    struct Face;
    explicit GlyphFont(std::unique_ptr<Face> face);
    std::unique_ptr<Face> m_face;
};

}  // namespace Platform
