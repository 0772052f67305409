/*
 * Renders the IME composition into a kWidth by kHeight pixel buffer and copies it into a GPU
 * texture. Begin turns on text input and fills the buffer with the key colour. RenderComposition
 * repaints it from scratch, draws the composition with its target clause underlined (or the result
 * string when nothing is pending), and stores the composition. CopyToTexture makes key-coloured
 * pixels transparent, and it does nothing once End has emptied the buffer.
 */
#include "utility/IMEController.h"

#include <algorithm>
#include <memory>

#include "app/TesselApp.h"
#include "drawing/Texture.h"
#include "platform/glyph.h"
#include "platform/ime.h"
#include "setting/SettingManager.h"

namespace Utility {
namespace {

// Opaque red in the buffer's 0xAARRGGBB layout.
constexpr std::uint32_t kUnderline = 0xFFFF0000;

const Setting::SettingFont& FieldFont() {
    return Setting::SettingManager::GetInstance()->m_textEditSetting.font;
}

// The field's font; opened once per composition update, which comes once per IME message.
std::unique_ptr<Platform::GlyphFont> OpenFieldFont() {
    const Setting::SettingFont& font = FieldFont();
    return Platform::GlyphFont::Open(font.Name,
                                     Platform::GlyphFont::PointsToPixels(std::max(1, font.size)));
}

// The composition's colour. The setting is ARGB; it is used as such (a Windows colour value
// would have swapped red and blue).
std::uint32_t TextColor() {
    const Setting::SettingFont& font = FieldFont();
    // Alpha is forced to opaque, and only the low 24 bits of the chosen colour are kept.
    return 0xFF000000u | ((font.withLine ? font.lineColor : font.foreColor) & 0xFFFFFF);
}

// The clause under conversion: the first run of bytes marked as the target.
std::pair<std::size_t, std::size_t> TargetClause(const std::string& attributes) {
    const auto isTarget = [](char a) { return a == 1 || a == 3; };
    const auto start = std::find_if(attributes.begin(), attributes.end(), isTarget);
    if (start == attributes.end()) return {std::string::npos, std::string::npos};
    // The clause ends at the first byte that differs from the first target byte, so attributes
    // 0,1,1,3 give the pair (1, 3).
    const auto end = std::find_if(start, attributes.end(), [&](char a) { return a != *start; });
    return {static_cast<std::size_t>(start - attributes.begin()),
            static_cast<std::size_t>(end - attributes.begin())};
}

}  // namespace

IMEController::IMEController() = default;

IMEController::~IMEController() { End(); }

void IMEController::Begin() {
    if (CMainFrame* frame = CTesselApp::GetMainFrame())
        Platform::StartTextInput(*frame->GetWindow());
    m_pixels.assign(kWidth * kHeight, kKeyColor);
    m_begun = true;
}

void IMEController::End() {
    // Japanese input stays as it is, as the field found it.
    m_pixels.clear();
    m_begun = false;
}

void IMEController::RenderComposition() {
    if (!m_begun) return;
    // Each update starts from a blank key-coloured picture, so nothing of the previous text
    // remains.
    std::fill(m_pixels.begin(), m_pixels.end(), kKeyColor);
    const std::string& composition = Platform::GetCompositionString();
    // With nothing pending, the result string is drawn, and m_lastComposition keeps the last
    // pending composition for the field to read.
    if (composition.empty()) {
        DrawText(Platform::GetResultString(), 0, 0);
        return;
    }
    const auto [start, end] = TargetClause(Platform::GetCompositionAttributes());
    if (start == std::string::npos)
        DrawText(composition, 0, 0);
    else
        DrawUnderlined(composition, start, end, 0, 0);
    m_lastComposition = composition;
}

void IMEController::DrawText(const std::string& text, int x, int y) {
    const auto font = OpenFieldFont();
    if (!font || text.empty()) return;
    font->DrawText({m_pixels.data(), kWidth, kHeight}, x, y + font->GetAscent(), text, TextColor());
}

void IMEController::DrawUnderlined(const std::string& text, std::size_t start, std::size_t end,
                                   int x, int y) {
    const auto font = OpenFieldFont();
    if (!font) return;
    int width = 0, height = 0, before = 0, clause = 0;
    font->GetTextExtent(text, width, height);
    // before is the width of the bytes ahead of the clause, so the underline starts there and runs
    // for the width held in clause.
    font->GetTextExtent(text.substr(0, start), before, height);
    font->GetTextExtent(text.substr(start, end - start), clause, height);
    DrawText(text, x, y);
    // The underline sits on the row just below the text height. A row outside the picture is
    // skipped, and the loop clips x to the picture.
    const int row = y + height;
    if (row < 0 || row >= kHeight) return;
    for (int px = std::max(0, x + before); px < std::min(kWidth, x + before + clause); ++px)
        m_pixels[row * kWidth + px] = kUnderline;
}

void IMEController::CopyToTexture(Drawing::Texture& texture) const {
    Platform::GpuTexture* target = texture.GetD3DTexture();
    // Copies nothing before Begin or after End, when the buffer is empty, or into a texture
    // smaller than the picture.
    if (!target || m_pixels.empty() || target->GetWidth() < kWidth || target->GetHeight() < kHeight)
        return;
    const Platform::GpuTexture::LockedRect locked = target->Lock();
    if (!locked.bits) return;
    for (int y = 0; y < kHeight; ++y) {
        auto* row = reinterpret_cast<std::uint32_t*>(locked.bits + y * locked.pitch);
        for (int x = 0; x < kWidth; ++x) {
            const std::uint32_t pixel = m_pixels[y * kWidth + x];
            // Alpha is ignored in the key test, so any pixel with the key's RGB becomes fully
            // transparent and every other pixel fully opaque.
            row[x] = (pixel & 0xFFFFFF) | ((pixel | 0xFF000000) == kKeyColor ? 0 : 0xFF000000u);
        }
    }
    target->Unlock();
}

}  // namespace Utility
