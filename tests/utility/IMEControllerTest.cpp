/*
 * Tests feed an IMEController an injected text-editing event and look at its pixel buffer. They
 * check which columns carry the red underline, that a committed result is drawn in the text-edit
 * font colour, and that copying to a texture makes only the key colour transparent.
 */
#include "drawing/GraphicsFixture.h"
#include "drawing/Texture.h"
#include "platform/glyph.h"
#include "platform/ime.h"
#include "utility/IMEController.h"

namespace {

class IMEControllerTest : public DrawingTest::GraphicsFixture {
protected:
    IMEControllerTest() : GraphicsFixture(256, 64) {}
    void SetUp() override {
        GraphicsFixture::SetUp();
        // Size 16 matches the font the underline test opens to measure one letter, and the fore
        // colour is the one the committed-result test counts in the pixels.
        Setting::SettingFont& font = m_settings.m_textEditSetting.font;
        font.Name = "IPAGothic";
        font.size = 16;
        font.withLine = 0;
        font.foreColor = 0xFF102030;
        m_ime.Begin();
    }
    // A composition left open would hold back the keys of the next test's text input.
    void TearDown() override {
        Platform::StopTextInput(*m_window);
        GraphicsFixture::TearDown();
    }

    void Compose(const char* utf8, int cursor, int selection) {
        // PumpEvents delivers the injected event before RenderComposition draws.
        Platform::InjectTextEditing(*m_window, utf8, cursor, selection);
        Platform::PumpEvents(0);
        m_ime.RenderComposition();
    }

    // The columns of the red underline, or {-1, -1}.
    std::pair<int, int> Underline() const {
        // Scans every pixel for opaque pure red and folds its column, the index modulo kWidth,
        // into a minimum and maximum taken over all rows.
        int first = -1, last = -1;
        const auto& pixels = m_ime.GetPixels();
        for (int i = 0; i < static_cast<int>(pixels.size()); ++i)
            if (pixels[i] == 0xFFFF0000) {
                const int x = i % Utility::IMEController::kWidth;
                first = first < 0 ? x : std::min(first, x);
                last = std::max(last, x);
            }
        return {first, last};
    }

    Utility::IMEController m_ime;
};

TEST_F(IMEControllerTest, TheClauseUnderConversionIsUnderlined) {
    // "あいう" with "いう" under conversion: the line starts one letter in, two letters long.
    Compose("\xe3\x81\x82\xe3\x81\x84\xe3\x81\x86", 1, 2);
    auto font = Platform::GlyphFont::Open("IPAGothic", Platform::GlyphFont::PointsToPixels(16));
    const int letter = font->MeasureText("\x82\xa0");
    // Expects every letter to share the measured width w, so the clause under conversion spans
    // columns w to 3w-1.
    EXPECT_EQ(Underline(), (std::pair<int, int>{letter, 3 * letter - 1}));
    // The composition is held in engine form, two bytes for each letter here.
    EXPECT_EQ(m_ime.GetComposition(), "\x82\xa0\x82\xa2\x82\xa4");

    Compose("\xe3\x81\x82", 1, 0);  // nothing under conversion: no line
    EXPECT_EQ(Underline(), (std::pair<int, int>{-1, -1}));
}

TEST_F(IMEControllerTest, ACommittedResultIsDrawnAndTheLastCompositionKept) {
    Compose("\xe3\x81\x82", 1, 0);
    Platform::InjectTextInput(*m_window, "\xe4\xba\x9c");  // committed as "亜"
    Platform::PumpEvents(0);
    m_ime.RenderComposition();
    EXPECT_EQ(m_ime.GetComposition(), "\x82\xa0") << "the last composition stays";
    const auto& pixels = m_ime.GetPixels();
    EXPECT_NE(std::count(pixels.begin(), pixels.end(), 0xFF102030u), 0) << "the result is drawn";
}

TEST_F(IMEControllerTest, TheKeyColourIsTransparentAndEverythingElseOpaque) {
    Compose("\xe3\x81\x82\xe3\x81\x84", 0, 1);
    Drawing::Texture texture;
    ASSERT_TRUE(texture.Create(256, 64));
    m_ime.CopyToTexture(texture);
    // Rows are read through the lock's pitch, which may be wider than 256 pixels.
    const auto locked = texture.GetD3DTexture()->Lock();
    const auto& pixels = m_ime.GetPixels();
    int opaque = 0;
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 256; ++x) {
            const std::uint32_t out =
                reinterpret_cast<const std::uint32_t*>(locked.bits + y * locked.pitch)[x];
            const bool key = pixels[y * 256 + x] == Utility::IMEController::kKeyColor;
            // Alpha is 0 exactly where the buffer holds the key colour and 0xFF everywhere else.
            EXPECT_EQ(out >> 24, key ? 0u : 0xFFu) << x << "," << y;
            opaque += !key;
        }
    texture.GetD3DTexture()->Unlock();
    // Guards against a buffer that is all key colour, which would pass the loop with nothing
    // drawn.
    EXPECT_GT(opaque, 0);
}

}  // namespace
