#include "platform/glyph.h"

#include <fontconfig/fontconfig.h>
#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <cstdio>
#include <optional>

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

// The characters of CP932 text: every CP932 character is one UTF-16 unit.
std::u16string CodeUnits(const std::string& text) { return Cp932ToUtf16(text).value_or(u"?"); }

}  // namespace

struct GlyphFont::Face {
    FT_Face face = nullptr;
    ~Face() {
        if (face) FT_Done_Face(face);
    }
};

GlyphFont::GlyphFont(std::unique_ptr<Face> face) : m_face(std::move(face)) {}
GlyphFont::~GlyphFont() = default;

std::unique_ptr<GlyphFont> GlyphFont::Open(const std::string& face, int pixelSize) {
    if (!Library()) return nullptr;
    std::optional<std::string> file = FindFontFile(Cp932ToUtf8(face).value_or(""));
    if (!file) file = FindFontFile("IPAGothic");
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

int GlyphFont::MeasureText(const std::string& text) const {
    int width = 0;
    for (char16_t unit : CodeUnits(text))
        if (FT_Load_Char(m_face->face, unit, FT_LOAD_DEFAULT) == 0)
            width += static_cast<int>(m_face->face->glyph->advance.x >> 6);
    return width;
}

int GlyphFont::DrawText(Canvas canvas, int x, int baselineY, const std::string& text,
                        std::uint32_t colour) const {
    const std::uint32_t alpha = colour >> 24;
    for (char16_t unit : CodeUnits(text)) {
        if (FT_Load_Char(m_face->face, unit, FT_LOAD_RENDER) != 0) continue;
        const FT_GlyphSlot glyph = m_face->face->glyph;
        const FT_Bitmap& bitmap = glyph->bitmap;
        const int left = x + glyph->bitmap_left;
        const int top = baselineY - glyph->bitmap_top;
        for (int row = 0; row < static_cast<int>(bitmap.rows); ++row) {
            const int py = top + row;
            if (py < 0 || py >= canvas.height) continue;
            for (int col = 0; col < static_cast<int>(bitmap.width); ++col) {
                const int px = left + col;
                if (px < 0 || px >= canvas.width) continue;
                const std::uint32_t coverage =
                    bitmap.buffer[row * bitmap.pitch + col] * alpha / 255;
                if (coverage == 0) continue;
                std::uint32_t& pixel = canvas.pixels[py * canvas.width + px];
                std::uint32_t out = 0xFF000000u;
                for (int shift = 0; shift < 24; shift += 8) {
                    const std::uint32_t s = (colour >> shift) & 0xFF;
                    const std::uint32_t d = (pixel >> shift) & 0xFF;
                    out |= ((s * coverage + d * (255 - coverage)) / 255) << shift;
                }
                pixel = out;
            }
        }
        x += static_cast<int>(glyph->advance.x >> 6);
    }
    return x;
}

}  // namespace Platform
