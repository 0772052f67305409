/*
 * Tests font keys, letter measurement, and the rendering and drawing of single TextLetters on the
 * headless graphics fixture. MakeFontKey and ReadFontKey are checked as a round trip without a
 * device. MeasureText is compared against GlyphFont's raw extent to pin down its widening rules.
 * The TextLetter tests render into a texture board and then read back either the texels or the
 * drawn frame. A letter without a board is made by resetting the fixture's board manager before
 * Render and recreating it right after.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "TextFixture.h"
#include "drawing/TextureBoard.h"
#include "drawing/Vertex.h"
#include "objects/TextLetter.h"
#include "platform/glyph.h"

namespace {

using TextFixtures::Cp932;
using TextFixtures::kWideA;

// A key is the face followed by the size, padded to at least two digits, so 9 writes "09" and 1000
// writes "1000". A negative size writes "00" and reads back as 0, so -5 cannot round-trip.
TEST(FontKey, EverySizeReadsBackAsWritten) {
    const std::string meiryo = Cp932("メイリオ");
    struct Case {
        int size;
        std::string key;
    };
    const std::vector<Case> cases = {
        {22, meiryo + "22"},   {9, meiryo + "09"},      {0, meiryo + "00"},
        {10, meiryo + "10"},   {99, meiryo + "99"},     {100, meiryo + "100"},
        {123, meiryo + "123"}, {1000, meiryo + "1000"}, {-5, meiryo + "00"},
    };
    for (const Case& c : cases) {
        const std::string key = Objects::MakeFontKey(meiryo, c.size);
        EXPECT_EQ(key, c.key) << c.size;
        std::string face;
        int size = -1;
        EXPECT_TRUE(Objects::ReadFontKey(key, face, size));
        EXPECT_EQ(face, meiryo) << c.size;
        // The expected size is clamped to 0 for the negative case, just as the key was.
        EXPECT_EQ(size, c.size < 0 ? 0 : c.size);
    }
    // "ＭＳ ゴシック" ends in "ク" (83 4E): a second byte is never taken for a digit.
    std::string face;
    int size = 0;
    EXPECT_TRUE(Objects::ReadFontKey(Cp932("ＭＳ ゴシック12"), face, size));
    EXPECT_EQ(face, Cp932("ＭＳ ゴシック"));
    EXPECT_EQ(size, 12);
    // A key with no trailing digits is refused, and size comes back 0 even though it held 12 from
    // the call before.
    EXPECT_FALSE(Objects::ReadFontKey(meiryo, face, size));
    EXPECT_EQ(size, 0);
}

// MeasureText widens a one-byte letter by half plus a fifth of its width, each term rounded down,
// so w = 12 gives 12 + 6 + 2 = 20. A two-byte letter is widened by a fifth only, and every height
// grows by a tenth.
TEST(TextLetterMeasure, OneByteLettersWidenByHalfAndAFifthOthersByAFifthOfA) {
    const int size = 22;
    // The font is opened at the pixel size for 22 points so that its raw extent is comparable with
    // what MeasureText reports for size 22.
    auto font = Platform::GlyphFont::Open("IPAGothic", Platform::GlyphFont::PointsToPixels(size));
    ASSERT_NE(font, nullptr);
    int w = 0, h = 0;
    font->GetTextExtent("W", w, h);
    int width = 0, height = 0;
    Objects::TextLetter::MeasureText(size, "IPAGothic", "W", width, height);
    EXPECT_EQ(width, w + w / 2 + w / 5);
    EXPECT_EQ(height, h + h / 10);

    font->GetTextExtent(kWideA, w, h);
    // Every two-byte letter is measured as kWideA, so all three letters in the loop expect the
    // same numbers.
    for (const std::string& wide : {kWideA, Cp932("漢"), Cp932("ー")}) {
        Objects::TextLetter::MeasureText(size, "IPAGothic", wide, width, height);
        EXPECT_EQ(width, w + w / 5) << "every two-byte letter measures as あ";
        EXPECT_EQ(height, h + h / 10);
    }
}

class TextLetterTest : public TextFixtures::TextFixture {};

// Render takes a font key rather than a face and size. An empty letter gets no board and reports
// full opacity. A real letter gets a board exactly MeasureText's size for the key's face and size.
TEST_F(TextLetterTest, RendersAGlyphIntoABoardOfItsMeasuredSize) {
    Objects::TextLetter empty;
    empty.Render("IPAGothic22", "", {});
    EXPECT_EQ(empty.m_board, nullptr);
    EXPECT_EQ(empty.GetOpacity(), 255) << "nothing to reveal";

    Objects::TextLetter letter;
    Objects::LetterColors colors;
    // vertexColor lands unchanged, alpha 0x80 included, on all four quad corners, while
    // m_useCornerAlpha stays 0.
    colors.vertexColor = 0x80FF8040;
    colors.textColor = 0xFFFFFFFF;
    colors.shadowColor = 0xFF0000FF;
    letter.Render("IPAGothic22", kWideA, colors);
    ASSERT_NE(letter.m_board, nullptr);
    int width = 0, height = 0;
    Objects::TextLetter::MeasureText(22, "IPAGothic", kWideA, width, height);
    EXPECT_EQ(letter.m_board->GetWidth(), width);
    EXPECT_EQ(letter.m_board->GetHeight(), height);
    EXPECT_EQ(letter.GetWidth(), width);
    for (std::uint32_t corner : letter.m_board->m_quad->m_colors) EXPECT_EQ(corner, 0x80FF8040u);
    EXPECT_EQ(letter.m_board->m_quad->m_useCornerAlpha, 0);

    // The texture holds the white fill and, off the fill, the blue shadow at 0x40.
    Platform::GpuTexture* texture = letter.m_board->GetD3DTexture();
    // Rows are stepped by the locked pitch in bytes, not by width times four, because a row may be
    // longer than its texels.
    const auto locked = texture->Lock();
    int fill = 0, shadow = 0;
    for (int y = 0; y < texture->GetHeight(); ++y)
        for (int x = 0; x < texture->GetWidth(); ++x) {
            const std::uint32_t texel =
                reinterpret_cast<const std::uint32_t*>(locked.bits + y * locked.pitch)[x];
            fill += texel == 0xFFFFFFFFu;
            // The shadow texel keeps shadowColor's RGB but takes alpha 0x40. The thresholds of 20
            // and 5 texels are loose lower bounds.
            shadow += texel == 0x400000FFu;
        }
    texture->Unlock();
    EXPECT_GT(fill, 20);
    EXPECT_GT(shadow, 5);
}

// With no board, the letter still reports MeasureText's width. SetOpacity and SetColor have
// nothing to act on, and Draw between frames must run without a board.
TEST_F(TextLetterTest, ALetterWithoutABoardKeepsItsSizeAndIsSafeToUse) {
    // No board (here: no board manager; elsewhere a glyph of zero size or no texture left).
    m_boards.reset();
    Objects::TextLetter letter;
    letter.Render("IPAGothic22", "i", {});
    m_boards = std::make_unique<Drawing::TextureBoardManager>();
    EXPECT_EQ(letter.m_board, nullptr);
    int width = 0, height = 0;
    Objects::TextLetter::MeasureText(22, "IPAGothic", "i", width, height);
    EXPECT_EQ(letter.GetWidth(), width) << "the letter still takes its place";
    letter.SetOpacity(0);
    letter.SetColor(0xFF00FF00);
    EXPECT_EQ(letter.GetOpacity(), 255) << "nothing to reveal";
    BeginFrame();
    letter.Draw(Drawing::MatrixIdentity());
    EndFrame();
}

// A size beyond the largest allowed is drawn as size 400, so the width matches MeasureText at 400
// and a "font size too large" line is logged.
TEST_F(TextLetterTest, AnOversizedKeyIsDrawnAtTheLargestSize) {
    Objects::TextLetter letter;
    letter.Render("IPAGothic99999999", "A", {});
    int width = 0, height = 0;
    Objects::TextLetter::MeasureText(400, "IPAGothic", "A", width, height);
    EXPECT_EQ(letter.GetWidth(), width);
    EXPECT_NE(Log().find("font size too large"), std::string::npos);
}

// The board is drawn at the transform's offset plus the letter's own m_x and m_y: 100 + 50 = 150
// across and 100 + 20 = 120 down. The first lit pixel must fall within one letter's width and
// height of that point. Shadow and outline are off so that only the fill is counted.
TEST_F(TextLetterTest, DrawsAtTheTextPositionPlusItsOwn) {
    Objects::TextLetter letter;
    Objects::LetterColors colors;
    colors.withShadow = 0;
    colors.withOutline = 0;
    letter.Render("IPAGothic40", Cp932("■"), colors);
    ASSERT_NE(letter.m_board, nullptr);
    letter.SetOpacity(255);
    letter.m_x = 50;
    letter.m_y = 20;
    BeginFrame();
    letter.Draw(Drawing::MatrixTranslation(100, 100, 0));
    EndFrame();
    const auto frame = ReadFrame();
    int lit = 0, minX = m_width, minY = m_height;
    for (int y = 0; y < m_height; ++y)
        for (int x = 0; x < m_width; ++x)
            if (DrawingTest::Red(At(frame, x, y)) > 200) {
                ++lit;
                minX = std::min(minX, x);
                minY = std::min(minY, y);
            }
    EXPECT_GT(lit, 200);
    EXPECT_GE(minX, 150);
    EXPECT_GE(minY, 120);
    EXPECT_LT(minX, 150 + letter.GetWidth());
    EXPECT_LT(minY, 120 + letter.GetHeight());
}

}  // namespace
