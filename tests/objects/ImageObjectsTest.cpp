/*
 * Checks objects that the ObjectManager runs: backgrounds fading and moving, event images
 * unlocking gallery variables and fading at full screen size, a colour board fading out and
 * freeing its quad, and a board part drawn under its layout. Objects made with new are handed to
 * AddObject, and the manager may delete them during Update. For that reason the tests ask Contains
 * instead of touching a removed pointer. Record drives the updates, and each fixture installs its
 * manager as current for the test's span and clears it afterwards.
 */
#include <gtest/gtest.h>

#include <vector>

#include "drawing/TextureBoard.h"
#include "drawing/Vertex.h"
#include "objects/Background.h"
#include "objects/BoardObject.h"
#include "objects/ColorBoard.h"
#include "objects/EventImage.h"
#include "objects/LayoutObject.h"
#include "objects/ObjectManager.h"
#include "objects/ObjectsFixture.h"
#include "utility/TextConversion.h"
#include "variable/SystemVariableManager.h"

namespace {

using Objects::Background;
using Objects::ObjectManager;

// Runs `updates` updates of the manager and records a value after each.
template <typename Read>
std::vector<float> Record(ObjectManager& manager, int updates, Read read) {
    // The value is read after each update, so element i is the state after i + 1 updates, not the
    // starting state.
    std::vector<float> values;
    for (int i = 0; i < updates; ++i) {
        manager.Update();
        values.push_back(read());
    }
    return values;
}

class ImageObjectsTest : public testing::Test {
protected:
    // TearDown clears the current manager again, so no later code keeps a pointer to this
    // fixture's member once it is destroyed.
    void SetUp() override { ObjectManager::SetCurrent(&m_manager); }
    void TearDown() override { ObjectManager::SetCurrent(nullptr); }
    ObjectManager m_manager;
};

TEST_F(ImageObjectsTest, BackgroundFades) {
    auto* in = new Background;
    in->m_fadeState = Background::kFadeIn;
    in->m_fadeStep = 100;
    m_manager.AddObject(in, 0);
    // Opacity starts at 0 with a step of 100: 100, then 200, then 300 clamps to 255. The state
    // then drops to kFadeNone, so the fourth update changes nothing.
    EXPECT_EQ(Record(m_manager, 4, [in] { return static_cast<float>(in->m_opacity); }),
              (std::vector<float>{100, 200, 255, 255}));
    EXPECT_EQ(in->m_fadeState, Background::kFadeNone);

    auto* kept = new Background;
    kept->m_opacity = 40;
    kept->m_fadeState = Background::kFadeOutAndKeep;
    kept->m_fadeStep = 16;
    auto* gone = new Background;
    gone->m_opacity = 40;
    gone->m_fadeState = Background::kFadeOutAndDelete;
    gone->m_fadeStep = 16;
    m_manager.AddObject(kept, 1);
    m_manager.AddObject(gone, 1);
    // From 40 with a step of 16: 24, then 8, then clamped at 0 on the third update. The kept
    // background stays in the manager, while the one with kFadeOutAndDelete is removed.
    for (int i = 0; i < 3; ++i) m_manager.Update();
    EXPECT_TRUE(m_manager.Contains(kept));
    EXPECT_EQ(kept->m_opacity, 0);
    EXPECT_FALSE(m_manager.Contains(gone)) << "deleted on reaching 0";
}

TEST_F(ImageObjectsTest, BackgroundMovesOverFramesPlusOneUpdates) {
    auto* linear = new Background;
    m_manager.AddObject(linear, 0);
    linear->MoveTo(100, 0, 0, 4);
    // Four frames over a distance of 100 give 25 per update, arriving on the fourth update. The
    // fifth and sixth hold at 100, and the frame counter is left at -1.
    EXPECT_EQ(Record(m_manager, 6, [linear] { return linear->m_x; }),
              (std::vector<float>{0, 25, 50, 75, 100, 100}));
    EXPECT_EQ(linear->m_moveFramesLeft, -1);

    // Mode 1 starts slowly and arrives fast; mode 2 the opposite.
    auto* slowStart = new Background;
    auto* slowEnd = new Background;
    m_manager.AddObject(slowStart, 0);
    m_manager.AddObject(slowEnd, 0);
    slowStart->MoveTo(0, 100, 1, 4);
    slowEnd->MoveTo(0, 100, 2, 4);
    m_manager.Update();
    m_manager.Update();
    // After two of four updates a linear move would be at 50. The checks only need mode 1 below 25
    // and mode 2 above it.
    EXPECT_LT(slowStart->m_y, 25);
    EXPECT_GT(slowEnd->m_y, 25);
    m_manager.Update();
    m_manager.Update();
    m_manager.Update();
    // After five updates in all (the four frames plus one), both easing modes end exactly on the
    // target.
    EXPECT_EQ(slowStart->m_y, 100);
    EXPECT_EQ(slowEnd->m_y, 100);

    auto* jump = new Background;
    m_manager.AddObject(jump, 0);
    // With zero frames the move lands in a single update.
    jump->MoveTo(-30, 40, 0, 0);
    m_manager.Update();
    EXPECT_EQ(jump->m_x, -30);
    EXPECT_EQ(jump->m_y, 40);
}

TEST(EventImageTest, GalleryUnlocksByExactImageName) {
    Variable::SystemVariableManager system;
    const std::string third = Utility::Utf8ToString("イベグラ３");
    const std::string tenth = Utility::Utf8ToString("イベグラ１０");
    system.intVariables.Add(third, 0);
    system.intVariables.Add(tenth, 0);
    Objects::EventImage::UnlockGallery("pro04_2.png");
    // Case matters: "PRO11.png" leaves the tenth variable at 0 until the same name is passed in
    // lower case. The empty name changes neither variable.
    Objects::EventImage::UnlockGallery("PRO11.png");
    Objects::EventImage::UnlockGallery("");
    EXPECT_EQ(Variable::GetIntVariable(third, &system), 1);
    EXPECT_EQ(Variable::GetIntVariable(tenth, &system), 0);
    Objects::EventImage::UnlockGallery("pro11.png");
    EXPECT_EQ(Variable::GetIntVariable(tenth, &system), 1);
}

class QuadFadesTest : public ObjectsTest::ObjectsFixture {
protected:
    void SetUp() override {
        ObjectsFixture::SetUp();
        ObjectManager::SetCurrent(&m_manager);
    }
    void TearDown() override {
        // The manager's objects are released before the fixture's own teardown, so any quads they
        // still hold are let go first.
        ObjectManager::SetCurrent(nullptr);
        m_manager.Release();
        ObjectsFixture::TearDown();
    }
    ObjectManager m_manager;
};

TEST_F(QuadFadesTest, ColorBoardFadesOutInEightUpdatesAndFreesItsQuad) {
    auto* cover = new Objects::ColorBoard;
    cover->m_quad.reset(m_boards->CreateBoard(64, 64, 0));
    ASSERT_NE(cover->m_quad, nullptr);
    cover->m_fadeState = Objects::ColorBoard::kFadeOut;
    m_manager.AddObject(cover, 24);
    // The count is taken after the cover's board was created, so the final check expects exactly
    // one board fewer once the cover is gone.
    const std::size_t boards = m_boards->GetBoardCount();
    for (int i = 0; i < 7; ++i) m_manager.Update();
    ASSERT_TRUE(m_manager.Contains(cover));
    // With eight updates from 255, each takes 32: 255 - 7 × 32 = 31 after seven updates. The
    // eighth update removes the cover and frees its quad.
    EXPECT_EQ(cover->m_quad->m_quad->m_opacity, 31);
    m_manager.Update();
    EXPECT_FALSE(m_manager.Contains(cover));
    EXPECT_EQ(m_boards->GetBoardCount(), boards - 1);
}

TEST_F(QuadFadesTest, EventImageFadesInSixteenStepsAtFullScreenSize) {
    WritePicture("Resource/Texture/Event/pro03.png", 32, 18);
    auto* picture = new Objects::EventImage;
    picture->SetImage(m_folder.EnginePath() + "Resource\\Texture\\Event\\pro03.png");
    ASSERT_NE(picture->m_quad, nullptr);
    // The 32 by 18 picture gets a 1024 by 576 quad, the full screen size, whatever the picture's
    // own size.
    EXPECT_EQ(picture->m_quad->GetWidth(), 1024);
    EXPECT_EQ(picture->m_quad->GetHeight(), 576);
    picture->m_fadeState = Objects::EventImage::kFadeIn;
    m_manager.AddObject(picture, 14);
    for (int i = 0; i < 15; ++i) m_manager.Update();
    // At 16 per update, fifteen updates give 240. The sixteenth reaches 255 and ends the fade.
    EXPECT_EQ(picture->m_quad->m_quad->m_opacity, 240);
    m_manager.Update();
    EXPECT_EQ(picture->m_quad->m_quad->m_opacity, 255);
    EXPECT_EQ(picture->m_fadeState, Objects::EventImage::kFadeNone);

    // 14 is the layer the picture was added on. Sixteen updates fade it out, and the manager then
    // removes it.
    m_manager.FadeOutEventImages(14);
    for (int i = 0; i < 16; ++i) m_manager.Update();
    EXPECT_FALSE(m_manager.Contains(picture));
}

class BoardDrawTest : public ObjectsTest::ObjectsFixture {};

TEST_F(BoardDrawTest, BoardsDrawAtPositionPlusOffsetUnderTheirLayout) {
    WritePicture("Resource/Texture/UI/sheet.png", 64, 64);
    Objects::LayoutObject layout;
    layout.m_x = 100;
    layout.m_y = 50;
    layout.m_opacity = 255;
    auto* board = new Objects::BoardObject;
    board->m_imageName = "UI\\sheet.png";
    board->m_board.u = 8;
    board->m_board.v = 4;
    board->m_board.width = 16;
    board->m_board.height = 16;
    board->m_x = 10;
    board->m_y = 20;
    board->m_offsetX = -5;
    board->Initialize();
    layout.InsertPartAfter("board", board, "");

    BeginFrame();
    layout.Draw();
    EndFrame();
    const auto frame = ReadFrame();
    // Layout 100,50 plus the board's own 10,20 plus its x offset of -5 gives a top-left of 105,70,
    // which shows texel 8,4 (the board's u and v). The 16 by 16 quad ends at 120,85, showing texel
    // 23,19.
    EXPECT_EQ(At(frame, 105, 70), Texel(8, 4));
    EXPECT_EQ(At(frame, 120, 85), Texel(23, 19));
    EXPECT_NE(At(frame, 121, 86), Texel(24, 20)) << "the quad is the board's size";
}

}  // namespace
