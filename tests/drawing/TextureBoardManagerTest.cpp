/*
 * Tests of the texture board manager on the headless device. A 32x16 pattern PNG is written to a
 * temporary folder, and boards are made from it to check that textures are shared by exact path
 * string and dropped with their last board. Also checked: missing images give nullptr and two log
 * lines per call, zero sizes are refused, clones and wrapped GPU textures share ownership, a stray
 * delete is logged, and back-buffer boards take private copies of the screen.
 */
#include <gtest/gtest.h>

#include "drawing/GraphicsFixture.h"
#include "drawing/Texture.h"
#include "drawing/TextureBoard.h"
#include "drawing/TextureBoardManager.h"
#include "drawing/TextureException.h"
#include "io/IoTestFiles.h"
#include "utility/TextConversion.h"

namespace {

class TextureBoardManagerTest : public DrawingTest::GraphicsFixture {
protected:
    void SetUp() override {
        GraphicsFixture::SetUp();
        // Written as bg/room.png in the folder, while the manager is given the engine's backslash
        // form of the same path.
        WritePattern(m_folder.Path() / "bg" / "room.png", 32, 16);
        m_room = m_folder.EnginePath() + "bg\\room.png";
    }
    // Reads texel (0, 0), enough to tell pattern files made with different seeds apart.
    std::uint32_t FirstTexel(const Drawing::TextureBoard& board) {
        Platform::GpuTexture* texture = board.GetD3DTexture();
        const std::uint32_t texel = *reinterpret_cast<const std::uint32_t*>(texture->Lock().bits);
        texture->Unlock();
        return texel;
    }

    IoTest::TempFolder m_folder;
    std::string m_room;
};

TEST_F(TextureBoardManagerTest, BoardsOfOneImagePathShareOneTexture) {
    Drawing::TextureBoard* a = m_boards->CreateBoardWithImage(10, 10, m_room);
    Drawing::TextureBoard* b = m_boards->CreateBoardWithImage(20, 20, m_room);
    Drawing::TextureBoard* loose = m_boards->CreateBoardWithLooseImage(5, 5, m_room);
    ASSERT_TRUE(a && b && loose);
    // The two image boards and the loose-image board of one path share one texture object.
    EXPECT_EQ(a->m_texture, b->m_texture);
    EXPECT_EQ(a->m_texture, loose->m_texture);
    EXPECT_EQ(b->GetWidth(), 20) << "the quad keeps its own size";

    // Another spelling of the same file is another texture.
    Drawing::TextureBoard* other =
        m_boards->CreateBoardWithImage(10, 10, m_folder.EnginePath() + "bg\\ROOM.png");
    ASSERT_NE(other, nullptr);
    EXPECT_NE(other->m_texture, a->m_texture);

    Drawing::TextureBoard* sized = m_boards->CreateImageBoard(m_room);
    ASSERT_NE(sized, nullptr);
    EXPECT_EQ(sized->GetWidth(), 32);
    EXPECT_EQ(sized->GetHeight(), 16);
    // Five boards: a, b, loose, other and sized.
    EXPECT_EQ(m_boards->GetBoardCount(), 5u);
}

TEST_F(TextureBoardManagerTest, TheLastBoardGoneTheNextRequestReadsTheFileAgain) {
    Drawing::TextureBoard* first = m_boards->CreateBoardWithImage(10, 10, m_room);
    ASSERT_NE(first, nullptr);
    // A weak_ptr observes the texture without keeping it alive, so its expiry shows the manager
    // kept no reference after the last board went.
    const std::weak_ptr<Drawing::Texture> texture = first->m_texture;
    m_boards->DeleteBoard(first);
    EXPECT_TRUE(texture.expired());

    // Rewritten with seed 100, so a texel of Texel(100, 0) shows the file was read again rather
    // than taken from a cache.
    WritePattern(m_folder.Path() / "bg" / "room.png", 32, 16, 100);
    Drawing::TextureBoard* second = m_boards->CreateBoardWithImage(10, 10, m_room);
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(FirstTexel(*second), Texel(100, 0));
}

TEST_F(TextureBoardManagerTest, MissingImageGivesNoBoardAndTwoLogLines) {
    const std::string missing = m_folder.EnginePath() + "bg\\none.png";
    try {
        m_boards->GetImageTexture(missing);
        ADD_FAILURE() << "no exception";
    } catch (const Drawing::TextureException& e) {
        EXPECT_EQ(e.GetMessage(), "TextureException: load texture failed.");
        EXPECT_EQ(e.GetFileName(), missing);
    }
    // The log is cleared after the throw so only the two Create calls below are counted, each
    // expected to log the same pair of lines.
    m_debug.GetDialog()->OnClear();
    EXPECT_EQ(m_boards->CreateBoardWithImage(10, 10, missing), nullptr);
    EXPECT_EQ(m_boards->CreateImageBoard(missing), nullptr);
    // The first line of each pair names only the file's leaf; Utf8ToString converts it to the
    // log's text encoding.
    const std::string lines = Utility::Utf8ToString("ファイルが見つかりません。(none.png)\r\n") +
                              "TextureException: load texture failed.(" + missing + ")\n\r\n";
    EXPECT_EQ(Log(), lines + lines);
    EXPECT_EQ(m_boards->GetBoardCount(), 0u);
}

TEST_F(TextureBoardManagerTest, BlankAndPlainBoardsFollowTheirSizes) {
    // Mode 0 makes a board with no texture at all, so a zero width is allowed; mode 1 needs a
    // texture, which needs a size.
    Drawing::TextureBoard* plain = m_boards->CreateBoard(0, 7, 0);
    ASSERT_NE(plain, nullptr) << "a plain board may be 0 wide";
    EXPECT_EQ(plain->m_texture, nullptr);
    EXPECT_EQ(m_boards->CreateBoard(0, 7, 1), nullptr) << "a blank texture needs a size";

    m_debug.GetDialog()->OnClear();
    // A zero in any of the four sizes is refused without creating or logging anything.
    for (const auto& [w, h, tw, th] :
         {std::tuple{0, 1, 1, 1}, {1, 0, 1, 1}, {1, 1, 0, 1}, {1, 1, 1, 0}})
        EXPECT_EQ(m_boards->CreateBoardWithTextureSize(w, h, tw, th), nullptr);
    EXPECT_EQ(Log(), "") << "refused before anything is made";

    // The texture takes its own 64x32 while the quad stays 10x10.
    Drawing::TextureBoard* board = m_boards->CreateBoardWithTextureSize(10, 10, 64, 32);
    ASSERT_NE(board, nullptr);
    EXPECT_EQ(board->m_texture->GetWidth(), 64);
    EXPECT_EQ(board->GetWidth(), 10);
}

TEST_F(TextureBoardManagerTest, ClonesAndWrappedTexturesShareTheirTexture) {
    Drawing::TextureBoard* source = m_boards->CreateBoardWithImage(10, 12, m_room);
    ASSERT_NE(source, nullptr);
    source->m_x = 40;
    // The clone copies the size and shares the texture but starts at position 0, so the m_x of 40
    // is not carried over.
    Drawing::TextureBoard* clone = m_boards->CloneBoard(source);
    ASSERT_NE(clone, nullptr);
    EXPECT_EQ(clone->m_texture, source->m_texture);
    EXPECT_EQ(clone->GetHeight(), 12);
    EXPECT_EQ(clone->m_x, 0) << "only the size and the texture are copied";
    m_boards->DeleteBoard(source);
    // The clone's share keeps the texture alive and readable after its source is deleted.
    EXPECT_EQ(FirstTexel(*clone), Texel(0, 0));
    EXPECT_EQ(m_boards->CloneBoard(nullptr), nullptr);
    // A board without a texture cannot be cloned.
    EXPECT_EQ(m_boards->CloneBoard(m_boards->CreateBoard(4, 4, 0)), nullptr);

    Platform::GpuResult result;
    std::shared_ptr<Platform::GpuTexture> movie =
        Device().CreateTexture(16, 8, Platform::TextureFormat::A8R8G8B8, result);
    const std::weak_ptr<Platform::GpuTexture> watch = movie;
    Drawing::TextureBoard* a = m_boards->CreateBoardForTexture(16, 8, 16, 8, movie);
    Drawing::TextureBoard* b = m_boards->CreateBoardForTexture(16, 8, 12, 6, movie);
    ASSERT_TRUE(a && b);
    EXPECT_EQ(a->m_texture, b->m_texture);
    // The second call's 12x6 sets the size of the shared texture, so the first board sees it too.
    EXPECT_EQ(a->m_texture->GetWidth(), 12) << "the size is set for every sharer";
    EXPECT_EQ(m_boards->CreateBoardForTexture(1, 1, 1, 1, nullptr), nullptr);
    // With the test's own pointer dropped, only the two boards hold the texture, and it goes with
    // the second of them.
    movie.reset();
    m_boards->DeleteBoard(a);
    EXPECT_FALSE(watch.expired());
    m_boards->DeleteBoard(b);
    EXPECT_TRUE(watch.expired()) << "the last board released the wrapped texture";
}

TEST_F(TextureBoardManagerTest, DeletingABoardItDoesNotHoldIsLoggedAndHarmless) {
    Drawing::TextureBoard* board = m_boards->CreateBoard(4, 4, 0);
    Drawing::TextureBoard* kept = m_boards->CreateBoard(4, 4, 0);
    m_boards->DeleteBoard(board);
    m_debug.GetDialog()->OnClear();
    m_boards->DeleteBoard(board);  // deleted already: a second delete must not free it again
    m_boards->DeleteBoard(nullptr);
    // Only one line is expected for the second delete and the nullptr delete together, and the
    // kept board stays untouched.
    EXPECT_EQ(Log(), "TextureBoardManager: DeleteBoard of a board it does not hold.\n\r\n");
    EXPECT_EQ(m_boards->GetBoardCount(), 1u);
    EXPECT_EQ(kept->GetWidth(), 4);
}

TEST_F(TextureBoardManagerTest, BackBufferBoardHoldsACopyOfTheGamePicture) {
    // Written after SetUp, so the colour is taken up by BeginFrame's clear, not at device
    // creation.
    m_settings.m_systemSetting.backgroundColor = 0x102030;
    BeginFrame();
    EndFrame();
    Drawing::TextureBoard* board = m_boards->CreateBackBufferBoard(1);
    ASSERT_NE(board, nullptr);
    // 1024 is the fixture's default game width, the size of the screen target copied.
    EXPECT_EQ(board->GetWidth(), 1024);
    // A screen copy has no file name, so it cannot match a cached image texture.
    EXPECT_EQ(board->m_texture->GetFileName(), "");
    EXPECT_EQ(FirstTexel(*board), 0xFF102030u);
    EXPECT_NE(m_boards->CreateBackBufferBoard(1)->m_texture, board->m_texture)
        << "screen copies are never shared";
}

}  // namespace
