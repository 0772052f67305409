#include "objects/TextLetter.h"

#include <algorithm>
#include <map>
#include <memory>
#include <utility>

#include "debug/DebugManager.h"
#include "drawing/Texture.h"
#include "drawing/TextureBoard.h"
#include "drawing/TextureBoardManager.h"
#include "drawing/Vertex.h"
#include "platform/glyph.h"
#include "utility/TextConversion.h"
#include "variable/Preference.h"

namespace Objects {
namespace {

constexpr const char* kWideA = "\x82\xa0";  // "あ": every two-byte letter measures alike
// "ＭＳ ゴシック": the face every letter uses when "メイリオ" is not installed.
constexpr const char* kFallbackFace = "\x82\x6c\x82\x72 \x83\x53\x83\x56\x83\x62\x83\x4e";

// The largest size rendered: a glyph box of about 1 MB; a larger one (from a damaged setting)
// would ask for a texture of gigabytes.
constexpr int kMaxPoints = 400;

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// Opened faces by name and pixel size: opening a face reads its file, which costs more than
// rendering the letter. A page uses a handful of them; the table is emptied when it grows.
const Platform::GlyphFont* OpenFont(const std::string& face, int pixelSize) {
    static std::map<std::pair<std::string, int>, std::unique_ptr<Platform::GlyphFont>> fonts;
    constexpr std::size_t kMaxFonts = 16;
    const auto key = std::make_pair(face, pixelSize);
    if (const auto it = fonts.find(key); it != fonts.end()) return it->second.get();
    if (fonts.size() >= kMaxFonts) fonts.clear();
    return fonts.emplace(key, Platform::GlyphFont::Open(face, pixelSize)).first->second.get();
}

}  // namespace

std::string MakeFontKey(const std::string& face, int size) {
    // A negative size would put a "-" between the face and the digits.
    return Utility::AppendTwoDigits(face, size < 0 ? 0 : size);
}

bool ReadFontKey(const std::string& fontKey, std::string& face, int& size) {
    // Digits are never the second byte of a CP932 character, so the run is whole characters.
    std::size_t start = fontKey.size();
    while (start > 0 && IsDigit(fontKey[start - 1])) --start;
    face = fontKey.substr(0, start);
    size = 0;
    if (start == fontKey.size()) {
        face.clear();
        return false;
    }
    // The cap keeps a long run of digits from overflowing.
    constexpr int kMaxSize = 1000000;
    for (std::size_t at = start; at < fontKey.size(); ++at)
        size = std::min(kMaxSize, size * 10 + (fontKey[at] - '0'));
    return true;
}

void TextLetter::MeasureText(int size, const std::string& face, const std::string& text, int& width,
                             int& height) {
    width = 0;
    height = 0;
    const Platform::GlyphFont* font = OpenFont(face, Platform::GlyphFont::PointsToPixels(size));
    if (!font) return;
    const bool oneByte = text.size() == 1;
    int w = 0;
    int h = 0;
    font->GetTextExtent(oneByte ? text : std::string(kWideA), w, h);
    width = oneByte ? w + w / 2 + w / 5 : w + w / 5;
    height = h + h / 10;
}

void TextLetter::Render(const std::string& fontKey, const std::string& text,
                        const LetterColors& colors) {
    if (text.empty()) return;
    std::string face;
    int size = 0;
    if (!ReadFontKey(fontKey, face, size))
        Debug::DebugManager::Log("font key without a size: " + fontKey + "\n");
    if (size > kMaxPoints) {
        Debug::DebugManager::Log("font size too large, drawn at " + std::to_string(kMaxPoints) +
                                 ": " + fontKey + "\n");
        size = kMaxPoints;
    }
    const Variable::Preference* preference = Variable::Preference::GetInstance();
    if (preference && preference->hasMeiryoFont == 0) face = kFallbackFace;

    MeasureText(size, face, text, m_width, m_height);
    Drawing::TextureBoardManager* boards = Drawing::TextureBoardManager::GetInstance();
    // A zero size (a face without the glyph) gives no board: the letter only takes its place.
    if (!boards || m_width <= 0 || m_height <= 0) return;
    m_board.reset(boards->CreateBoardWithTextureSize(m_width, m_height, m_width, m_height));
    if (!m_board || !m_board->m_texture) {
        m_board.reset();
        return;
    }

    const Platform::GlyphFont* font = OpenFont(face, size);
    Platform::GpuTexture* texture = m_board->GetD3DTexture();
    if (font && texture) {
        Platform::LetterStyle style;
        style.withShadow = colors.withShadow != 0;
        style.withOutline = colors.withOutline != 0;
        style.textColor = colors.textColor;
        style.shadowColor = colors.shadowColor;
        style.outlineColor = colors.outlineColor;
        style.vertical = m_vertical == 1;
        const Platform::GpuTexture::LockedRect locked = texture->Lock();
        if (locked.bits)
            font->DrawLetterPath({reinterpret_cast<std::uint32_t*>(locked.bits), locked.pitch / 4,
                                  texture->GetHeight()},
                                 text, style);
        texture->Unlock();
    }
    m_board->SetSourcePosition(0, 0);
    SetColor(colors.vertexColor);
}

void TextLetter::Draw(const Drawing::Matrix& textMatrix) {
    if (!m_board) return;
    const Drawing::Matrix matrix =
        Drawing::MatrixTranslation(static_cast<float>(m_x), static_cast<float>(m_y), 0.0f) *
        textMatrix;
    m_board->Draw(&matrix);
}

int TextLetter::GetOpacity() const {
    return m_board && m_board->m_quad ? m_board->m_quad->m_opacity : 255;
}

void TextLetter::SetOpacity(int opacity) {
    if (m_board && m_board->m_quad) m_board->m_quad->m_opacity = static_cast<std::uint8_t>(opacity);
}

void TextLetter::SetColor(std::uint32_t color) {
    if (m_board) m_board->SetCornerColors(color, color, color, color, 0);
}

}  // namespace Objects
