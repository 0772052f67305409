#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "drawing/BoardBatch.h"
#include "drawing/BoardPicture.h"
#include "drawing/GraphicsFixture.h"
#include "drawing/Texture.h"
#include "drawing/TextureBoard.h"
#include "drawing/Vertex.h"

namespace {

constexpr int kWidth = 96;
constexpr int kHeight = 64;

class BoardPictureTest : public DrawingTest::GraphicsFixture {
protected:
    BoardPictureTest() : GraphicsFixture(kWidth, kHeight) {}

    // Fills a board's own texture with noise whose alpha varies too (0 and 255 included).
    static void Noise(Drawing::TextureBoard& board, std::uint32_t seed) {
        Platform::GpuTexture* texture = board.GetD3DTexture();
        const Platform::GpuTexture::LockedRect locked = texture->Lock();
        for (int y = 0; y < texture->GetHeight(); ++y) {
            auto* row = reinterpret_cast<std::uint32_t*>(locked.bits + y * locked.pitch);
            for (int x = 0; x < texture->GetWidth(); ++x) {
                const auto i = static_cast<std::uint32_t>(y * texture->GetWidth() + x);
                const std::uint32_t alpha = (i * 7 + seed) % 5 == 0 ? 0 : (i * 37 + seed) % 256;
                row[x] = (((i + seed) * 2654435761u) & 0xFFFFFF) | alpha << 24;
            }
        }
        texture->Unlock();
    }
    Drawing::TextureBoard* NoiseBoard(int width, int height, std::uint32_t seed) {
        Drawing::TextureBoard* board = m_boards->CreateBoard(width, height, 1);
        if (board) Noise(*board, seed);
        return board;
    }
    // A held blur's copies of `source`: eight clones showing it two texels aside, at 40.
    std::vector<Drawing::TextureBoard*> Copies(const Drawing::TextureBoard& source) {
        std::vector<Drawing::TextureBoard*> copies;
        for (const auto& [x, y] :
             {std::pair{-1, 1}, {0, 1}, {1, 1}, {-1, 0}, {1, 0}, {-1, -1}, {0, -1}, {1, -1}}) {
            Drawing::TextureBoard* copy = m_boards->CloneBoard(&source);
            copy->SetSourcePosition(2 * x, 2 * y);
            copy->m_quad->m_opacity = 40;
            copies.push_back(copy);
        }
        return copies;
    }
    // The frame's colours; the game picture's alpha holds whatever blending left there and
    // reads opaque wherever it is used.
    std::vector<std::uint32_t> DrawFrame(const std::function<void()>& draw) {
        BeginFrame();
        draw();
        EndFrame();
        std::vector<std::uint32_t> frame = ReadFrame();
        for (std::uint32_t& pixel : frame) pixel &= 0xFFFFFF;
        return frame;
    }
};

// The copies over a background: laid as one picture once the background has stayed put for a
// frame, drawn one by one while it moves; the frame is always the one the copies give.
TEST_F(BoardPictureTest, HeldCopiesAreOnePictureWhileNothingBeneathChanges) {
    Drawing::TextureBoard* background = NoiseBoard(kWidth, kHeight, 1);
    Drawing::TextureBoard* source = NoiseBoard(80, 48, 2);
    ASSERT_TRUE(background && source);
    const std::vector<Drawing::TextureBoard*> copies = Copies(*source);
    Drawing::BoardPicture picture;
    struct Step {
        int x;      // the background's place
        int taken;  // pictures taken so far
    };
    const Step steps[] = {{0, 0}, {0, 1}, {0, 1}, {0, 1}, {3, 1}, {5, 1}, {5, 2}, {5, 2}, {0, 2}};
    for (std::size_t i = 0; i < std::size(steps); ++i) {
        background->m_x = steps[i].x;
        const auto direct = DrawFrame([&] {
            background->Draw();
            for (Drawing::TextureBoard* copy : copies) copy->Draw();
        });
        const auto laid = DrawFrame([&] {
            background->Draw();
            picture.Draw(copies);
        });
        EXPECT_EQ(laid, direct) << "step " << i;
        EXPECT_EQ(picture.GetTakenCount(), steps[i].taken) << "step " << i;
    }
    // The picture holds what lay beneath: without that, it is not laid.
    EXPECT_EQ(DrawFrame([&] { picture.Draw(copies); }), DrawFrame([&] {
                  for (Drawing::TextureBoard* copy : copies) copy->Draw();
              }));
}

// Whatever a copy would draw differently is drawn, and taken into a new picture at once when
// nothing beneath changed.
TEST_F(BoardPictureTest, ThePictureFollowsEveryChangeOfWhatTheBoardsDraw) {
    Drawing::TextureBoard* background = NoiseBoard(kWidth, kHeight, 5);
    Drawing::TextureBoard* source = NoiseBoard(80, 48, 6);
    ASSERT_TRUE(background && source);
    std::vector<Drawing::TextureBoard*> copies = Copies(*source);
    struct Case {
        std::string name;
        std::function<void()> change;
    };
    const std::vector<Case> cases = {
        {"opacity", [&] { copies[3]->m_quad->m_opacity = 60; }},
        {"place", [&] { copies[0]->m_x = 7; }},
        {"texture rectangle", [&] { copies[5]->SetSourcePosition(3, 1); }},
        {"texture contents", [&] { Noise(*source, 77); }},
        {"one copy fewer", [&] { copies.pop_back(); }},
        {"corner colour", [&] { copies[1]->m_quad->m_colors[0] = 0xFF00FF00; }},
        {"blend mode", [&] { copies[2]->m_blendMode = 1; }},
        {"scale", [&] { copies[2]->m_scale = 1.5f; }},
    };
    Drawing::BoardPicture picture;
    const auto laid = [&] {
        return DrawFrame([&] {
            background->Draw();
            picture.Draw(copies);
        });
    };
    laid();
    laid();
    for (const Case& c : cases) {
        ASSERT_EQ(laid(), laid()) << "laid before " << c.name;
        const int taken = picture.GetTakenCount();
        c.change();
        const auto direct = DrawFrame([&] {
            background->Draw();
            for (Drawing::TextureBoard* copy : copies) copy->Draw();
        });
        EXPECT_EQ(laid(), direct) << c.name;
        EXPECT_EQ(picture.GetTakenCount(), taken + 1) << c.name;
        EXPECT_EQ(laid(), direct) << c.name << ", laid";
    }
}

// Strips of one texture, swaying and fading, with a board of another texture among them:
// the batch, which joins strips that continue each other, draws exactly what the boards
// drawn one by one draw.
TEST_F(BoardPictureTest, ABatchDrawsExactlyWhatItsBoardsDrawOneByOne) {
    Drawing::TextureBoard* background = NoiseBoard(kWidth, kHeight, 9);
    Drawing::TextureBoard* source = NoiseBoard(kWidth, kHeight, 10);
    Drawing::TextureBoard* other = NoiseBoard(20, 20, 11);
    ASSERT_TRUE(background && source && other);
    other->m_x = 30;
    other->m_y = 22;
    std::vector<Drawing::TextureBoard*> boards;
    for (int k = 0; k < kHeight / 5; ++k) {
        Drawing::TextureBoard* strip = m_boards->CreateBoardForTexture(
            kWidth, 5, kWidth, kHeight, source->m_texture->GetSharedD3DTexture());
        ASSERT_NE(strip, nullptr);
        // Runs of strips that sway alike, one that skips a texel row, fading ones.
        strip->m_y = 5 * k;
        strip->m_x = k / 3 % 4 - 2;
        strip->SetSourcePosition(0, 5 * k + (k == 4 ? 1 : 0));
        strip->m_quad->m_opacity = static_cast<std::uint8_t>(k < 8 ? 255 : 255 - k / 2 * 19);
        boards.push_back(strip);
        if (k == 6) boards.push_back(other);
    }
    const auto direct = DrawFrame([&] {
        background->Draw();
        for (Drawing::TextureBoard* board : boards) board->Draw();
    });
    Drawing::BoardBatch batch;
    const auto batched = DrawFrame([&] {
        background->Draw();
        for (Drawing::TextureBoard* board : boards) batch.Add(*board);
        batch.Draw();
    });
    EXPECT_EQ(batched, direct);
}

}  // namespace
