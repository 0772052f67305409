/*
 * Draws single boards into the default 1024x576 screen target and reads the pixels back to check
 * exact placement, a quarter turn, doubling in scale, source rectangles and flips, opacity, the
 * four blend modes, and plain boards. Each case clears the target with BeginFrame, draws, calls
 * EndFrame, then compares pixels with the Texel pattern or with values worked out from the blend
 * formulas.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "drawing/GraphicsFixture.h"
#include "drawing/TextureBoard.h"
#include "drawing/Vertex.h"

namespace {

class TextureBoardTest : public DrawingTest::GraphicsFixture {
protected:
    static constexpr std::uint32_t kBackground = 0x336699;
    void SetUp() override {
        // Set before the base SetUp; ExpectRectangle uses this colour for the ring around each
        // board.
        m_settings.m_systemSetting.backgroundColor = kBackground;
        GraphicsFixture::SetUp();
    }
    // Every pixel of the rectangle shows `expected(x, y)`, and the ring just outside it shows
    // the background.
    template <typename Expected>
    void ExpectRectangle(int left, int top, int width, int height, Expected expected) {
        const std::vector<std::uint32_t> frame = ReadFrame();
        int wrong = 0;
        // The loops start one pixel outside the rectangle, so callers must keep it at least one
        // pixel from every edge of the frame.
        for (int y = top - 1; y <= top + height; ++y)
            for (int x = left - 1; x <= left + width; ++x) {
                const bool inside = x >= left && x < left + width && y >= top && y < top + height;
                const std::uint32_t want = inside ? expected(x, y) : (0xFF000000u | kBackground);
                // The alpha of the read pixel is forced to 0xFF, so only colour is compared.
                if ((At(frame, x, y) | 0xFF000000u) != want && wrong++ < 5)
                    ADD_FAILURE() << "pixel " << x << "," << y << " is " << std::hex
                                  << At(frame, x, y) << " want " << want;
            }
        EXPECT_EQ(wrong, 0);
    }
};

TEST_F(TextureBoardTest, BoardCoversItsPixelsExactlyWithOneTexelPerPixel) {
    Drawing::TextureBoard* board = PatternBoard(100, 50);
    ASSERT_NE(board, nullptr);
    board->m_x = 10;
    board->m_y = 20;
    BeginFrame();
    board->Draw();
    EndFrame();
    // Pixel (10, 20) must show Texel(0, 0) and pixel (109, 69) Texel(99, 49): no texel is skipped,
    // repeated or blurred into its neighbour.
    ExpectRectangle(10, 20, 100, 50, [](int x, int y) { return Texel(x - 10, y - 20); });
}

TEST_F(TextureBoardTest, OddBoardTurnsAboutItsHalfSizeRoundedDown) {
    // A 101x51 board turned a quarter about (50, 25): local (lx, ly) lands on
    // (75 - ly, lx - 25), so pixel (x, y) of a board at (200, 100) shows texel
    // (y - 75, 275 - x).
    Drawing::TextureBoard* board = PatternBoard(101, 51);
    ASSERT_NE(board, nullptr);
    board->m_x = 200;
    board->m_y = 100;
    // A quarter turn in radians.
    board->m_rotationZ = std::numbers::pi_v<float> / 2;
    BeginFrame();
    board->Draw();
    EndFrame();
    // The turned board covers x 225..275 and y 75..175: 51 wide and 101 high.
    ExpectRectangle(225, 75, 51, 101, [](int x, int y) { return Texel(y - 75, 275 - x); });
}

TEST_F(TextureBoardTest, ScaleTwoDoublesTheQuadAboutItsCentre) {
    // Four quadrants of distinct colours; the half-pixel shift scales with the quad, so its
    // edges land on pixel centres (149, 349, 74 and 174 for a board at 200, 100).
    Drawing::TextureBoard* board = m_boards->CreateBoard(100, 50, 1);
    ASSERT_NE(board, nullptr);
    Platform::GpuTexture* texture = board->GetD3DTexture();
    const Platform::GpuTexture::LockedRect locked = texture->Lock();
    for (int y = 0; y < 50; ++y)
        for (int x = 0; x < 100; ++x)
            reinterpret_cast<std::uint32_t*>(locked.bits + y * locked.pitch)[x] =
                0xFF000000u | (x < 50 ? 0xFF0000u : 0x00FF00u) | (y < 25 ? 0x000000u : 0x0000FFu);
    texture->Unlock();
    board->m_x = 200;
    board->m_y = 100;
    // About the centre (250, 125), the 100x50 quad grows to cover x 150..349 and y 75..174.
    board->m_scale = 2.0f;
    BeginFrame();
    board->Draw();
    EndFrame();
    const std::vector<std::uint32_t> frame = ReadFrame();
    EXPECT_EQ(At(frame, 150, 75) | 0xFF000000u, 0xFFFF0000u);
    // Pixels (247, 122), (251, 122) and (247, 126) sit just around the centre, where the four
    // quadrants meet.
    EXPECT_EQ(At(frame, 247, 122) | 0xFF000000u, 0xFFFF0000u);
    EXPECT_EQ(At(frame, 251, 122) | 0xFF000000u, 0xFF00FF00u);
    EXPECT_EQ(At(frame, 247, 126) | 0xFF000000u, 0xFFFF00FFu);
    EXPECT_EQ(At(frame, 347, 172) | 0xFF000000u, 0xFF00FFFFu);
    // Outside by two pixels on every side: the background.
    for (const auto& [x, y] : {std::pair{147, 120}, {350, 120}, {250, 72}, {250, 175}})
        EXPECT_EQ(At(frame, x, y) | 0xFF000000u, 0xFF000000u | kBackground) << x << "," << y;
}

TEST_F(TextureBoardTest, SourcePositionShowsThatRectangleOfTheTexture) {
    Drawing::TextureBoard* sheet = PatternBoard(256, 256);
    ASSERT_NE(sheet, nullptr);
    Drawing::TextureBoard* board = m_boards->CreateBoard(64, 32, 0);
    ASSERT_NE(board, nullptr);
    // The board has no texture of its own and shares the 256x256 sheet's texture.
    board->SetTexture(sheet->m_texture);
    board->m_x = 300;
    board->m_y = 200;
    // Quad pixel (u, v) shows texel (64 + u, v).
    board->SetSourcePosition(64, 0);
    BeginFrame();
    board->Draw();
    EndFrame();
    ExpectRectangle(300, 200, 64, 32, [](int x, int y) { return Texel(x - 300 + 64, y - 200); });

    // Rows 8 to 39 read upwards: quad row v shows texture row 8 + 31 - v.
    board->SetSourcePositionFlippedV(64, 8);
    BeginFrame();
    board->Draw();
    EndFrame();
    ExpectRectangle(300, 200, 64, 32,
                    [](int x, int y) { return Texel(x - 300 + 64, 8 + 31 - (y - 200)); });

    // Columns 64 to 127 read leftwards: quad column u shows texture column 127 - u.
    board->SetSourcePositionFlippedH(64, 0);
    BeginFrame();
    board->Draw();
    EndFrame();
    ExpectRectangle(300, 200, 64, 32,
                    [](int x, int y) { return Texel(64 + 63 - (x - 300), y - 200); });
}

TEST_F(TextureBoardTest, OpacityReplacesOrScalesTheCornerAlpha) {
    // White over black: the colour that lands is the alpha.
    m_settings.m_systemSetting.backgroundColor = 0;
    struct Case {
        std::uint32_t corner;
        int useCornerAlpha;
        std::uint32_t alpha;
    };
    const Case cases[] = {
        {0x64FFFFFF, 0, 128},  // the opacity replaces a corner alpha of 100
        {0xFFFFFFFF, 1, 128},  // 255 * 128 / 255
        {0x64FFFFFF, 1, 50},   // 100 * 128 / 255, truncated
    };
    for (const Case& c : cases) {
        Drawing::TextureBoard* board = m_boards->CreateBoard(8, 8, 0);
        ASSERT_NE(board, nullptr);
        board->SetCornerColors(c.corner, c.corner, c.corner, c.corner, c.useCornerAlpha);
        board->m_quad->m_opacity = 128;
        // Called so the vertex colours reflect the new opacity before m_vertices is read.
        board->m_quad->UpdateColors();
        EXPECT_EQ(board->m_quad->m_vertices[0].color >> 24, c.alpha);
        BeginFrame();
        board->Draw();
        EndFrame();
        const std::uint32_t pixel = At(ReadFrame(), 4, 4);
        // With alpha blending, white over black lands at 255 * alpha / 255, so red reads back as
        // the alpha, give or take one unit of rasteriser rounding.
        EXPECT_NEAR(DrawingTest::Red(pixel), c.alpha, 1) << std::hex << c.corner;
        m_boards->DeleteBoard(board);
    }
}

TEST_F(TextureBoardTest, BlendModesOverAKnownBackground) {
    // Source colour (0xC0, 0x40, 0x20) at alpha 128 over the background (0x33, 0x66, 0x99).
    // The rasteriser blends in 8-bit fixed point, so results may round one unit off.
    const double a = 128 / 255.0;
    const double source[3] = {0xC0, 0x40, 0x20};
    const double destination[3] = {0x33, 0x66, 0x99};
    // Results are held in 0..255 and rounded, as the 8-bit target stores them.
    const auto clamp = [](double v) { return std::round(std::min(255.0, std::max(0.0, v))); };
    struct Mode {
        int mode;
        double (*blend)(double s, double d, double a);
    };
    const Mode modes[] = {
        {0, [](double s, double d, double a) { return s * a + d * (1 - a); }},
        {1, [](double s, double d, double a) { return s * a + d; }},
        {2, [](double s, double d, double a) { return d * (1 - a) - s * a; }},
        {3, [](double s, double d, double a) { return s * a + d * s / 255; }},
    };
    for (const Mode& m : modes) {
        Drawing::TextureBoard* board = m_boards->CreateBoard(16, 16, 0);
        ASSERT_NE(board, nullptr);
        const std::uint32_t color = 0xFFC04020;
        // With the corner alpha unused, the opacity of 128 set below is the alpha of every vertex.
        board->SetCornerColors(color, color, color, color, 0);
        board->m_quad->m_opacity = 128;
        board->m_blendMode = m.mode;
        BeginFrame();
        board->Draw();
        EndFrame();
        const std::uint32_t pixel = At(ReadFrame(), 8, 8);
        const std::uint32_t got[3] = {DrawingTest::Red(pixel), DrawingTest::Green(pixel),
                                      DrawingTest::Blue(pixel)};
        for (int channel = 0; channel < 3; ++channel)
            EXPECT_NEAR(got[channel], clamp(m.blend(source[channel], destination[channel], a)), 1)
                << "mode " << m.mode << " channel " << channel;
        m_boards->DeleteBoard(board);
    }
}

TEST_F(TextureBoardTest, PlainBoardDrawsItsCornerColoursAndNoQuadDrawsNothing) {
    Drawing::TextureBoard* board = m_boards->CreateBoard(10, 10, 0);
    ASSERT_NE(board, nullptr);
    board->m_x = 5;
    board->m_y = 5;
    BeginFrame();
    board->Draw();
    EndFrame();
    // A new plain board has white corners, so it fills its rectangle with opaque white.
    ExpectRectangle(5, 5, 10, 10, [](int, int) { return 0xFFFFFFFFu; });

    board->m_quad.reset();
    // With the quad gone the width reads 0 and Draw leaves the cleared background.
    EXPECT_EQ(board->GetWidth(), 0);
    BeginFrame();
    board->Draw();
    EndFrame();
    EXPECT_EQ(At(ReadFrame(), 7, 7) | 0xFF000000u, 0xFF000000u | kBackground);
}

}  // namespace
