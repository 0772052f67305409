#include "platform/glyph.h"

#include <fontconfig/fontconfig.h>
#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_GLYPH_H
#include FT_OUTLINE_H

#include <algorithm>
#include <cstdio>
#include <map>
#include <optional>
#include <unordered_map>

#include "platform/text.h"

namespace Platform {
namespace {

// One FreeType library for the process, made on first use.
FT_Library Library() {
    static FT_Library library = [] {
        FT_Library made = nullptr;
        if (FT_Init_FreeType(&made) != 0) std::fprintf(stderr, "FT_Init_FreeType failed\n");
        return made;
    }();
    return library;
}

// The file of the installed font whose family is `family` (UTF-8), if any.
std::optional<std::string> FindFontFile(const std::string& family) {
    FcPattern* pattern = FcNameParse(reinterpret_cast<const FcChar8*>(":lang=ja"));
    FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(family.c_str()));
    FcObjectSet* objects = FcObjectSetBuild(FC_FILE, nullptr);
    FcFontSet* fonts = FcFontList(nullptr, pattern, objects);
    std::optional<std::string> file;
    FcChar8* path = nullptr;
    if (fonts && fonts->nfont > 0 &&
        FcPatternGetString(fonts->fonts[0], FC_FILE, 0, &path) == FcResultMatch)
        file = reinterpret_cast<const char*>(path);
    if (fonts) FcFontSetDestroy(fonts);
    FcObjectSetDestroy(objects);
    FcPatternDestroy(pattern);
    return file;
}

// The font file for a face name, falling back to IPAGothic; remembered per name, since a
// fontconfig look-up costs far more than rendering a letter.
std::optional<std::string> ResolveFace(const std::string& face) {
    static std::map<std::string, std::optional<std::string>> resolved;
    if (const auto it = resolved.find(face); it != resolved.end()) return it->second;
    std::optional<std::string> file = FindFontFile(Cp932ToUtf8(face).value_or(""));
    if (!file) file = FindFontFile("IPAGothic");
    return resolved.emplace(face, file).first->second;
}

// Blends a coverage bitmap in `colour` (its RGB) at `alpha` over a straight-alpha canvas.
// Most pixels of a letter land on transparent canvas or are fully covered; both give the
// colour itself at the source alpha, so only the anti-aliased rims pay for the divisions.
void BlendCoverage(Canvas canvas, const FT_Bitmap& bitmap, int left, int top, std::uint32_t colour,
                   std::uint32_t alpha) {
    const std::uint32_t rgb = colour & 0xFFFFFF;
    const int firstCol = std::max(0, -left);
    const int endCol = std::min(static_cast<int>(bitmap.width), canvas.width - left);
    for (int row = 0; row < static_cast<int>(bitmap.rows); ++row) {
        const int py = top + row;
        if (py < 0 || py >= canvas.height) continue;
        const unsigned char* coverage = bitmap.buffer + row * bitmap.pitch;
        std::uint32_t* line = canvas.pixels + py * canvas.width;
        for (int col = firstCol; col < endCol; ++col) {
            const std::uint32_t sa = coverage[col] * alpha / 255;
            if (sa == 0) continue;
            std::uint32_t& pixel = line[left + col];
            const std::uint32_t da = pixel >> 24;
            if (da == 0 || sa == 255) {
                pixel = sa << 24 | rgb;
                continue;
            }
            const std::uint32_t oa = sa + da * (255 - sa) / 255;
            std::uint32_t out = oa << 24;
            for (int shift = 0; shift < 24; shift += 8) {
                const std::uint32_t sc = (colour >> shift) & 0xFF;
                const std::uint32_t dc = (pixel >> shift) & 0xFF;
                out |= ((sc * sa + dc * da * (255 - sa) / 255) / oa) << shift;
            }
            pixel = out;
        }
    }
}

// A glyph (outline form) rasterised into coverage; null when it cannot be.
using CoverageGlyph = std::unique_ptr<FT_BitmapGlyphRec, void (*)(FT_BitmapGlyph)>;
CoverageGlyph Rasterise(FT_Glyph glyph) {
    const auto release = [](FT_BitmapGlyph bitmap) {
        if (bitmap) FT_Done_Glyph(reinterpret_cast<FT_Glyph>(bitmap));
    };
    FT_Glyph bitmap = glyph;
    if (FT_Glyph_To_Bitmap(&bitmap, FT_RENDER_MODE_NORMAL, nullptr, 0) != 0)
        return CoverageGlyph(nullptr, release);
    return CoverageGlyph(reinterpret_cast<FT_BitmapGlyph>(bitmap), release);
}

void Paint(Canvas canvas, const CoverageGlyph& glyph, int dx, int baseline, std::uint32_t colour,
           std::uint32_t alpha) {
    if (glyph)
        BlendCoverage(canvas, glyph->bitmap, dx + glyph->left, baseline - glyph->top, colour,
                      alpha);
}

// The characters of CP932 text: every CP932 character is one UTF-16 unit.
std::u32string CodePoints(const std::string& text) {
    const std::u16string units = Cp932ToUtf16(text).value_or(u"?");
    return std::u32string(units.begin(), units.end());
}

}  // namespace

struct GlyphFont::Face {
    FT_Face face = nullptr;
    // Hinted advances by character: every letter is measured before it is drawn (a two-byte
    // one as "あ"), and a hinted load runs the font's bytecode each time.
    std::unordered_map<char32_t, int> advances;
    ~Face() {
        if (face) FT_Done_Face(face);
    }
};

GlyphFont::GlyphFont(std::unique_ptr<Face> face) : m_face(std::move(face)) {}
GlyphFont::~GlyphFont() = default;

std::unique_ptr<GlyphFont> GlyphFont::Open(const std::string& face, int pixelSize) {
    if (!Library()) return nullptr;
    const std::optional<std::string> file = ResolveFace(face);
    if (!file) {
        std::fprintf(stderr, "no font for the face and no IPAGothic installed\n");
        return nullptr;
    }
    auto loaded = std::make_unique<Face>();
    if (FT_New_Face(Library(), file->c_str(), 0, &loaded->face) != 0 ||
        FT_Set_Pixel_Sizes(loaded->face, 0, static_cast<FT_UInt>(std::max(1, pixelSize))) != 0) {
        std::fprintf(stderr, "cannot open font %s\n", file->c_str());
        return nullptr;
    }
    return std::unique_ptr<GlyphFont>(new GlyphFont(std::move(loaded)));
}

int GlyphFont::GetAscent() const {
    return static_cast<int>(m_face->face->size->metrics.ascender >> 6);
}

int GlyphFont::GetLineHeight() const {
    return static_cast<int>(m_face->face->size->metrics.height >> 6);
}

int GlyphFont::MeasureText(const std::string& text) const { return Measure(CodePoints(text)); }

int GlyphFont::MeasureUtf8(const std::string& utf8) const {
    return Measure(Utf8ToUtf32(utf8).value_or(U"?"));
}

int GlyphFont::DrawText(Canvas canvas, int x, int baselineY, const std::string& text,
                        std::uint32_t colour) const {
    return Draw(canvas, x, baselineY, CodePoints(text), colour);
}

int GlyphFont::DrawUtf8(Canvas canvas, int x, int baselineY, const std::string& utf8,
                        std::uint32_t colour) const {
    return Draw(canvas, x, baselineY, Utf8ToUtf32(utf8).value_or(U"?"), colour);
}

int GlyphFont::Measure(const std::u32string& letters) const {
    int width = 0;
    for (char32_t unit : letters) {
        auto found = m_face->advances.find(unit);
        if (found == m_face->advances.end()) {
            const int advance = FT_Load_Char(m_face->face, unit, FT_LOAD_DEFAULT) == 0
                                    ? static_cast<int>(m_face->face->glyph->advance.x >> 6)
                                    : 0;
            found = m_face->advances.emplace(unit, advance).first;
        }
        width += found->second;
    }
    return width;
}

int GlyphFont::Draw(Canvas canvas, int x, int baselineY, const std::u32string& letters,
                    std::uint32_t colour) const {
    for (char32_t unit : letters) {
        if (FT_Load_Char(m_face->face, unit, FT_LOAD_RENDER) != 0) continue;
        const FT_GlyphSlot glyph = m_face->face->glyph;
        // Measured hinted, so the pen moves as the text was measured.
        const int advance = static_cast<int>(glyph->advance.x >> 6);
        // Hinting can snap a stroke thinner than a pixel away altogether (the "_" of IPAGothic
        // at 16 to 20 pixels): such a letter is drawn unhinted rather than not at all. A blank
        // stays blank either way.
        const bool blank = glyph->bitmap.rows == 0 || glyph->bitmap.width == 0;
        if (!blank || FT_Load_Char(m_face->face, unit, FT_LOAD_RENDER | FT_LOAD_NO_HINTING) == 0)
            BlendCoverage(canvas, glyph->bitmap, x + glyph->bitmap_left,
                          baselineY - glyph->bitmap_top, colour, colour >> 24);
        x += advance;
    }
    return x;
}

void GlyphFont::GetTextExtent(const std::string& text, int& width, int& height) const {
    width = MeasureText(text);
    const FT_Size_Metrics& metrics = m_face->face->size->metrics;
    height = static_cast<int>((metrics.ascender - metrics.descender) >> 6);
}

void GlyphFont::DrawLetterPath(Canvas canvas, const std::string& text,
                               const LetterStyle& style) const {
    // Vertical text lays single letters out one per row, so a letter's own glyph is drawn
    // the same way in both directions.
    const FT_Face face = m_face->face;
    const int size = static_cast<int>(face->size->metrics.y_ppem);
    const int baseline = static_cast<int>(face->size->metrics.ascender >> 6);
    // Bold: faces without a bold design are emboldened, a twentieth of the size wider.
    const FT_Pos embolden = size * 64 / 20;
    // Both pens (0.3 and 0.2 pixels) are narrower than a pixel, and such a pen still paints
    // a one-pixel line along the edge. Its inner half lies under the fill, so the outline is
    // painted as the letter grown by one pixel (half a pixel each side) under the fill: the
    // same picture as a stroke, for a fraction of a stroker's cost.
    constexpr FT_Pos kPenWidth = 64;

    int pen = 0;
    for (char32_t unit : CodePoints(text)) {
        if (FT_Load_Char(face, unit, FT_LOAD_NO_BITMAP | FT_LOAD_NO_HINTING) != 0) continue;
        if (face->glyph->format != FT_GLYPH_FORMAT_OUTLINE) continue;
        FT_Outline_Embolden(&face->glyph->outline, embolden);
        FT_Glyph fill = nullptr;
        if (FT_Get_Glyph(face->glyph, &fill) != 0) continue;
        // The shadow is the fill's own coverage, offset: rasterised once for both.
        const CoverageGlyph fillCoverage = Rasterise(fill);
        FT_Outline_Embolden(&face->glyph->outline, kPenWidth);
        FT_Glyph outline = nullptr;
        if (FT_Get_Glyph(face->glyph, &outline) != 0) outline = nullptr;

        if (style.withShadow) {
            const int d = size / 10;
            Paint(canvas, fillCoverage, pen + d, baseline + d, style.shadowColor, 0x40);
        }
        if (outline)
            Paint(canvas, Rasterise(outline), pen, baseline,
                  style.withOutline ? style.outlineColor : style.textColor,
                  style.withOutline ? 0xC0 : 0xFF);
        Paint(canvas, fillCoverage, pen, baseline, style.textColor, 0xFF);

        pen += static_cast<int>(face->glyph->advance.x >> 6);
        if (outline) FT_Done_Glyph(outline);
        FT_Done_Glyph(fill);
    }
}

}  // namespace Platform
