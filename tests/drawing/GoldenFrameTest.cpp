// A composed frame checked against a reference compositor: axis-aligned boards of every blend
// mode, textured and plain, with opacity, a shared texture and a flipped source rectangle,
// painted pixel by pixel on the CPU with the blend formulas and compared to the GPU's frame.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <functional>

#include "drawing/GraphicsFixture.h"
#include "drawing/TextureBoard.h"
#include "drawing/Vertex.h"

namespace {

// The frame is kept small so the reference image stays cheap to paint, and every board below is
// placed wholly inside it.
constexpr int kWidth = 64;
constexpr int kHeight = 48;
// The clear colour of the screen target, and so the starting value of every reference pixel.
constexpr std::uint32_t kBackground = 0x202830;

using Rgb = std::array<double, 3>;

// Splits 0xAARRGGBB into red, green and blue as doubles and drops the alpha, e.g. 0xFF3060C0 gives
// {48, 96, 192}.
Rgb Channels(std::uint32_t argb) {
    return {double((argb >> 16) & 0xFF), double((argb >> 8) & 0xFF), double(argb & 0xFF)};
}

class GoldenFrameTest : public DrawingTest::GraphicsFixture {
protected:
    GoldenFrameTest() : GraphicsFixture(kWidth, kHeight) {}

    // The background is written into the settings before the base SetUp runs, and the reference
    // starts as that colour everywhere, matching the target that BeginFrame clears.
    void SetUp() override {
        m_settings.m_systemSetting.backgroundColor = kBackground;
        GraphicsFixture::SetUp();
        m_reference.assign(kWidth * kHeight, Channels(kBackground));
    }

    // Paints one axis-aligned board into the reference: `texel(u, v)` gives the texel shown
    // at quad pixel (u, v), `color` the vertex colour with its alpha already set.
    void Paint(const Drawing::TextureBoard& board, std::uint32_t color,
               const std::function<std::uint32_t(int, int)>& texel) {
        for (int v = 0; v < board.GetHeight(); ++v)
            for (int u = 0; u < board.GetWidth(); ++u) {
                // With no texel function the texel is opaque white, so the source is the vertex
                // colour alone and only the vertex alpha counts.
                const std::uint32_t t = texel ? texel(u, v) : 0xFFFFFFFF;
                const Rgb vertex = Channels(color), texture = Channels(t);
                // The texel alpha scales the vertex alpha, e.g. the glow board's white vertex
                // (0xFF) over a 0x80 texel gives 128/255.
                const double alpha = ((color >> 24) / 255.0) * ((t >> 24) / 255.0);
                // There is no clipping here, so every board in the scene must lie inside the 64x48
                // frame.
                Rgb& d = m_reference[(board.m_y + v) * kWidth + board.m_x + u];
                for (int c = 0; c < 3; ++c) {
                    // The vertex colour modulates the texel: white vertices pass the texel
                    // through, and white texels pass the vertex colour through.
                    const double s = vertex[c] * texture[c] / 255.0;
                    double out = 0;
                    // The four formulas match the test of each blend mode: 0 mixes by alpha, 1
                    // adds, 2 subtracts the source from the faded destination, and 3 adds the
                    // destination scaled by the source.
                    switch (board.m_blendMode) {
                        case 0:
                            out = s * alpha + d[c] * (1 - alpha);
                            break;
                        case 1:
                            out = s * alpha + d[c];
                            break;
                        case 2:
                            out = d[c] * (1 - alpha) - s * alpha;
                            break;
                        case 3:
                            out = s * alpha + d[c] * s / 255.0;
                            break;
                    }
                    // Rounding after each board keeps the reference at the 8-bit precision the
                    // target stores between draws, so overlapping boards compound the same way.
                    d[c] = std::round(std::clamp(out, 0.0, 255.0));
                }
            }
    }

    // Makes a textureless board of one corner colour. With the corner alpha unused, the opacity
    // becomes the vertex alpha, so callers paint with that opacity as alpha (160 is 0xA0, 200 is
    // 0xC8).
    Drawing::TextureBoard* Plain(int x, int y, int w, int h, std::uint32_t color, int opacity,
                                 int mode) {
        Drawing::TextureBoard* board = m_boards->CreateBoard(w, h, 0);
        board->m_x = x;
        board->m_y = y;
        board->m_blendMode = mode;
        board->SetCornerColors(color, color, color, color, 0);
        board->m_quad->m_opacity = static_cast<std::uint8_t>(opacity);
        return board;
    }

    // Row-major, kWidth by kHeight, holding the expected channel values after every board painted
    // so far.
    std::vector<Rgb> m_reference;
};

TEST_F(GoldenFrameTest, ComposedSceneMatchesTheReference) {
    // Each board is paired with the code that paints its expected pixels. The lambdas capture the
    // locals by reference, so they must run inside this test.
    std::vector<std::pair<Drawing::TextureBoard*, std::function<void()>>> scene;

    Drawing::TextureBoard* pattern = PatternBoard(20, 12);
    pattern->m_x = 3;
    pattern->m_y = 4;
    scene.push_back({pattern, [&] { Paint(*pattern, 0xFFFFFFFF, Texel); }});

    // Opacity 160 is alpha 0xA0, hence the 0xA03060C0 used to paint it. It overlaps the pattern
    // over x 14..22 and y 10..15, testing blending over a textured board.
    Drawing::TextureBoard* glass = Plain(14, 10, 16, 16, 0xFF3060C0, 160, 0);
    scene.push_back({glass, [&] { Paint(*glass, 0xA03060C0, nullptr); }});

    // A textured board filled with a half-alpha colour and drawn additively; its vertices stay
    // white, so only the texel's 0x80 alpha scales it.
    Drawing::TextureBoard* glow = m_boards->CreateBoard(12, 10, 1);
    Fill(*glow, 0x80FF8040);
    glow->m_x = 30;
    glow->m_y = 6;
    glow->m_blendMode = 1;
    scene.push_back(
        {glow, [&] { Paint(*glow, 0xFFFFFFFF, [](int, int) { return 0x80FF8040u; }); }});

    // Opacity 200 is alpha 0xC8, drawn in subtractive mode 2.
    Drawing::TextureBoard* shade = Plain(40, 28, 10, 10, 0xFF404040, 200, 2);
    scene.push_back({shade, [&] { Paint(*shade, 0xC8404040, nullptr); }});

    Drawing::TextureBoard* tint = Plain(50, 2, 8, 8, 0xFF80FF80, 255, 3);
    scene.push_back({tint, [&] { Paint(*tint, 0xFF80FF80, nullptr); }});

    // Shares the pattern's texture through a flipped source rectangle at (4, 2), 8 texels wide, so
    // quad column u shows texel column 4 + 7 - u = 11 - u.
    Drawing::TextureBoard* mirror = m_boards->CreateBoard(8, 6, 0);
    mirror->SetTexture(pattern->m_texture);
    mirror->SetSourcePositionFlippedH(4, 2);
    mirror->m_x = 5;
    mirror->m_y = 36;
    scene.push_back(
        {mirror,
         [&] { Paint(*mirror, 0xFFFFFFFF, [](int u, int v) { return Texel(11 - u, 2 + v); }); }});

    // Drawing and painting in the same order makes later boards blend over earlier ones in both
    // the GPU frame and the reference.
    BeginFrame();
    for (auto& [board, paint] : scene) {
        board->Draw();
        paint();
    }
    EndFrame();

    const std::vector<std::uint32_t> frame = ReadFrame();
    int wrong = 0;
    // Each channel may be one unit off, for the GPU's fixed-point blending. Only the first five
    // misses are reported, but `wrong` counts them all.
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x) {
            const Rgb got = Channels(At(frame, x, y));
            const Rgb& want = m_reference[y * kWidth + x];
            for (int c = 0; c < 3; ++c)
                if (std::abs(got[c] - want[c]) > 1 && wrong++ < 5)
                    ADD_FAILURE() << "pixel " << x << "," << y << " channel " << c << " is "
                                  << got[c] << " want " << want[c];
        }
    EXPECT_EQ(wrong, 0);
}

}  // namespace
