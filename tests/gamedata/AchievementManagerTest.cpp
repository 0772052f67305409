/*
 * Checks AchievementManager's pop-up queue. Push queues a notice by picture name, and Update steps
 * only the front one: it slides in from the right edge, holds, then fades out. A finished pop-up
 * is dropped so the next one starts. The fixture writes a gallery picture kWidth wide and a bonus
 * picture 200 wide, so the front pop-up can be told apart by its board width.
 */
#include <gtest/gtest.h>

#include <string>

#include "drawing/TextureBoard.h"
#include "drawing/Vertex.h"
#include "gamedata/AchievementManager.h"
#include "objects/ObjectsFixture.h"
#include "utility/TextConversion.h"

namespace {

using GameData::AchievementManager;
using Phase = AchievementManager::Achievement::Phase;

constexpr int kWidth = 300;

class AchievementManagerTest : public ObjectsTest::ObjectsFixture {
protected:
    void SetUp() override {
        ObjectsFixture::SetUp();
        WritePicture("Resource/Texture/Adv/gallery.png", kWidth, 80);
        WritePicture("Resource/Texture/Adv/bonus.png", 200, 80, 7);
    }
    const AchievementManager::Achievement& Front() const { return *m_popups.GetFront(); }
    int FrontX() const { return Front().m_board->m_x; }
    int FrontOpacity() const { return Front().m_board->m_quad->m_opacity; }

    AchievementManager m_popups;
};

TEST_F(AchievementManagerTest, APopUpSlidesInToTheEdgeHoldsAndFadesOut) {
    m_popups.Push("gallery");
    ASSERT_TRUE(Front().HasBoard());
    // The pop-up starts at x 1024, fully off the right edge, and 64 down.
    EXPECT_EQ(FrontX(), 1024);
    EXPECT_EQ(Front().m_board->m_y, 64);

    int previous = 1024;
    // For 32 updates x never rises and never goes past 1024 - 300 = 724.
    for (int update = 1; update <= 32; ++update) {
        m_popups.Update();
        EXPECT_LE(FrontX(), previous) << update;
        EXPECT_GE(FrontX(), 1024 - kWidth) << update;
        previous = FrontX();
    }
    // The last frame of the slide stays on the curve's end: the right edges meet exactly.
    EXPECT_EQ(FrontX(), 1024 - kWidth);
    EXPECT_EQ(Front().m_phase, Phase::kHolding);

    // It holds for 61 more updates before it starts fading.
    for (int update = 0; update < 61; ++update) {
        EXPECT_EQ(Front().m_phase, Phase::kHolding) << update;
        m_popups.Update();
    }
    EXPECT_EQ(Front().m_phase, Phase::kFadingOut);
    EXPECT_EQ(FrontOpacity(), 255);
    EXPECT_EQ(FrontX(), 1024 - kWidth);

    // Opacity drops by 20 per update. After 12 updates it is 255 - 240 = 15, and the 13th update
    // removes the pop-up.
    for (int update = 1; update < 13; ++update) {
        m_popups.Update();
        EXPECT_EQ(FrontOpacity(), 255 - 20 * update);
    }
    m_popups.Update();
    EXPECT_EQ(m_popups.GetCount(), 0u);
}

TEST_F(AchievementManagerTest, QueuedPopUpsWaitForTheOneInFront) {
    m_popups.Push("gallery");
    m_popups.Push("bonus");
    // 32 updates of slide, 61 of hold and 13 of fade make 106, which ends the gallery pop-up. The
    // bonus pop-up that follows has not been stepped in that same update.
    for (int update = 0; update < 106; ++update) m_popups.Update();
    ASSERT_EQ(m_popups.GetCount(), 1u);
    EXPECT_EQ(Front().m_board->GetWidth(), 200);
    EXPECT_EQ(Front().m_counter, 0);
    m_popups.Update();
    EXPECT_EQ(Front().m_counter, 1);

    // Update and Draw on an empty queue must do nothing.
    m_popups.Clear();
    EXPECT_EQ(m_popups.GetCount(), 0u);
    m_popups.Update();
    m_popups.Draw();
}

TEST_F(AchievementManagerTest, APopUpWithoutItsPictureEndsAtItsFirstUpdate) {
    // A name with no picture is still queued, but without a board. Draw skips it, and the first
    // Update removes it.
    m_popups.Push("missing");
    ASSERT_EQ(m_popups.GetCount(), 1u);
    EXPECT_FALSE(Front().HasBoard());
    m_popups.Draw();
    m_popups.Update();
    EXPECT_EQ(m_popups.GetCount(), 0u);
}

TEST_F(AchievementManagerTest, OnlyTheBonusScenarioVariableUnlocksItsNotice) {
    // Only the exact first name queues a notice. A different number, a longer name and an empty
    // name do not.
    const std::pair<const char*, std::size_t> cases[] = {
        {"シーン回想0002", 1}, {"シーン回想0001", 0}, {"シーン回想00020", 0}, {"", 0}};
    for (const auto& [name, queued] : cases) {
        // Clearing before each case keeps counts from adding up.
        m_popups.Clear();
        m_popups.CheckBonusUnlock(Utility::Utf8ToString(name));
        EXPECT_EQ(m_popups.GetCount(), queued) << name;
    }
}

TEST_F(AchievementManagerTest, TheFrontPopUpIsDrawnInScreenCoordinates) {
    m_popups.Push("gallery");
    // Forty updates is past the 32 of the slide, so the pop-up holds at x 724.
    for (int update = 0; update < 40; ++update) m_popups.Update();
    BeginFrame();
    m_popups.Draw();
    EndFrame();
    const auto frame = ReadFrame();
    // The texel at (5, 3) lands at (729, 67), so the pop-up is drawn 1:1 at its board position.
    EXPECT_EQ(At(frame, 1024 - kWidth + 5, 64 + 3), Texel(5, 3));
    // Two pixels left of the pop-up, the frame shows the same background as (10, 10).
    EXPECT_EQ(At(frame, 1024 - kWidth - 2, 64 + 3), At(frame, 10, 10));
}

}  // namespace
