#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include "platform/glyph.h"

namespace {

constexpr const char* kA = "\x82\xa0";  // "あ" in CP932

struct Picture {
    std::vector<std::uint32_t> pixels;
    int width;
    int height;
    std::uint32_t At(int x, int y) const { return pixels[y * width + x]; }
};

Picture Render(const Platform::LetterStyle& style, int size = 22) {
    auto font = Platform::GlyphFont::Open("IPAGothic", size);
    Picture picture{std::vector<std::uint32_t>(48 * 48, 0), 48, 48};
    font->DrawLetterPath({picture.pixels.data(), 48, 48}, kA, style);
    return picture;
}

TEST(Glyph, UnknownFacesFallBackToIPAGothicAndMeasureByAdvanceAndLineHeight) {
    auto font = Platform::GlyphFont::Open("\x82\x6c\x82\x72 \x83\x53\x83\x56\x83\x62\x83\x4e",
                                          29);  // "ＭＳ ゴシック", not installed here
    ASSERT_NE(font, nullptr);
    int width = 0, height = 0;
    font->GetTextExtent(kA, width, height);
    EXPECT_EQ(width, 29) << "a full-width letter advances one em";
    EXPECT_GE(height, 29);
    font->GetTextExtent("i", width, height);
    EXPECT_GT(width, 0);
    EXPECT_LT(width, 29);
}

TEST(Glyph, ShadowOutlineAndFillArePaintedBackToFrontAtTheirAlphas) {
    Platform::LetterStyle plain;
    plain.withShadow = false;
    plain.withOutline = false;
    plain.textColor = 0xFFFFFFFF;
    Platform::LetterStyle shadowed = plain;
    shadowed.withShadow = true;
    shadowed.shadowColor = 0xFF0000FF;  // blue; its own alpha is never used
    Platform::LetterStyle outlined = plain;
    outlined.withOutline = true;
    outlined.outlineColor = 0x00FF0000;  // red

    const Picture base = Render(plain);
    const Picture shadow = Render(shadowed);
    const Picture outline = Render(outlined);

    std::uint32_t maxFill = 0, maxShadow = 0, maxOutline = 0;
    int fillRight = 0, shadowRight = 0, fillBottom = 0, shadowBottom = 0;
    for (int y = 0; y < 48; ++y)
        for (int x = 0; x < 48; ++x) {
            const std::uint32_t b = base.At(x, y);
            const std::uint32_t s = shadow.At(x, y);
            const std::uint32_t o = outline.At(x, y);
            maxFill = std::max(maxFill, b >> 24);
            if (b >> 24) fillRight = std::max(fillRight, x), fillBottom = std::max(fillBottom, y);
            if (s >> 24)
                shadowRight = std::max(shadowRight, x), shadowBottom = std::max(shadowBottom, y);
            // Where nothing else covers, the shadow and the outline show their own colour.
            if ((b >> 24) == 0 && (s >> 24) != 0) {
                EXPECT_EQ(s & 0xFFFFFF, 0x0000FFu) << "the shadow keeps its RGB";
                maxShadow = std::max(maxShadow, s >> 24);
            }
            if ((o & 0xFFFFFF) == 0xFF0000u) maxOutline = std::max(maxOutline, o >> 24);
        }
    EXPECT_EQ(maxFill, 0xFFu);
    EXPECT_EQ(maxShadow, 0x40u);
    // The thin pen straddles the edge, so outside the fill it shows at most at its alpha.
    EXPECT_GT(maxOutline, 0u);
    EXPECT_LE(maxOutline, 0xC0u);
    // Where the shadow shows fully, the letter lies a tenth of the size up and to the left.
    const int d = 22 / 10;
    int checked = 0;
    for (int y = d; y < 48; ++y)
        for (int x = d; x < 48; ++x)
            if ((base.At(x, y) >> 24) == 0 && (shadow.At(x, y) >> 24) == 0x40) {
                EXPECT_EQ(base.At(x - d, y - d) >> 24, 0xFFu) << x << "," << y;
                ++checked;
            }
    EXPECT_GT(checked, 0);
    EXPECT_GT(shadowRight, fillRight);
    EXPECT_GT(shadowBottom, fillBottom);
}

TEST(Glyph, SmallSizesHaveNoShadowOffset) {
    Platform::LetterStyle style;
    style.withOutline = false;
    style.textColor = 0xFFFFFFFF;
    const Picture withShadow = Render(style, 9);
    style.withShadow = false;
    const Picture without = Render(style, 9);
    // Size 9: no offset, so the shadow lies under the letter and shows nowhere on its own.
    for (std::size_t i = 0; i < without.pixels.size(); ++i)
        if ((without.pixels[i] >> 24) == 0) {
            EXPECT_EQ(withShadow.pixels[i] >> 24, 0u) << i;
        }
}

TEST(Glyph, ALettersBaselineLiesOneAscentBelowTheTopOfItsCell) {
    // The path is drawn as text laid out from the cell's top-left corner: its baseline one
    // ascent down. IPAGothic's ascent ends where its ideographs do, so their ink starts at the
    // top of the cell: nothing above a letter is left free for a ruby reading.
    constexpr const char* kBasket = "\xe2\x64";  // "籠", one of the tallest ideographs
    Platform::LetterStyle style;
    style.withShadow = false;
    style.withOutline = false;
    style.textColor = 0xFFFFFFFF;
    for (const int size : {12, 18, 22}) {
        SCOPED_TRACE(size);
        auto font = Platform::GlyphFont::Open("IPAGothic", size);
        ASSERT_NE(font, nullptr);
        const auto inkRows = [](const std::vector<std::uint32_t>& pixels, int& top, int& bottom) {
            top = 48;
            bottom = -1;
            for (int i = 0; i < 48 * 48; ++i)
                if ((pixels[i] >> 24) >= 0x80) {
                    top = std::min(top, i / 48);
                    bottom = std::max(bottom, i / 48);
                }
        };
        std::vector<std::uint32_t> letter(48 * 48, 0), text(48 * 48, 0);
        font->DrawLetterPath({letter.data(), 48, 48}, kBasket, style);
        font->DrawText({text.data(), 48, 48}, 0, font->GetAscent(), kBasket, 0xFFFFFFFF);
        int letterTop = 0, letterBottom = 0, textTop = 0, textBottom = 0;
        inkRows(letter, letterTop, letterBottom);
        inkRows(text, textTop, textBottom);
        // The bold path with its pen is about a pixel wider on each side than the plain,
        // hinted text.
        EXPECT_LE(std::abs(letterTop - textTop), 2);
        EXPECT_LE(std::abs(letterBottom - textBottom), 2);
        EXPECT_LE(letterTop, 1) << "the ink starts at the top of the cell";
    }
}

// A path in a start-up box is read letter by letter: "my_saves" must not read "my saves" at
// the box's sizes, where hinting would snap the underscore's thin stroke away.
TEST(Glyph, EveryLetterOfAPathIsDrawn) {
    for (const int size : {12, 16, 17, 18, 20, 22}) {
        SCOPED_TRACE(size);
        auto font = Platform::GlyphFont::Open("IPAGothic", size);
        ASSERT_NE(font, nullptr);
        constexpr int kWidth = 200, kHeight = 48;
        const int baseline = font->GetAscent();
        // The underscore's own cell: from the pen after "my" to the pen after "my_".
        const int left = font->MeasureUtf8("my"), right = font->MeasureUtf8("my_");
        // The ink in that cell, beside what a blank there leaves of its neighbours.
        const auto inkUnder = [&](const std::string& text) {
            std::vector<std::uint32_t> pixels(kWidth * kHeight, 0);
            const int end =
                font->DrawUtf8({pixels.data(), kWidth, kHeight}, 0, baseline, text, 0xFFFFFFFF);
            EXPECT_EQ(end, font->MeasureUtf8(text)) << "drawn as measured";
            int ink = 0;
            for (int y = 0; y < kHeight; ++y)
                for (int x = left; x < right; ++x) ink += (pixels[y * kWidth + x] >> 24) >= 0x40;
            return ink;
        };
        EXPECT_GE(inkUnder("my_saves") - inkUnder("my saves"), (right - left) / 2)
            << "the underscore is a line along its cell";
    }
}

}  // namespace
