#include <gtest/gtest.h>

#include <string>

#include "drawing/TextureBoardManager.h"
#include "effects/SequenceEffectsFixture.h"
#include "platform/clock.h"
#include "utility/TextConversion.h"

namespace {

// Script names of the sprite-sequence and board-table effects, with an argument that makes
// each of them show something.
struct Named {
    const char* name;
    const char* argument;
};
constexpr Named kEffects[] = {
    {"一閃", ""},       {"斬撃", ""},
    {"刀", "左"},       {"血しぶき", "横右"},
    {"鉄格子", ""},     {"電撃", ""},
    {"二連斬撃", ""},   {"カラス出現", "左"},
    {"好感度上昇", ""}, {"好感度ちょっと上昇", "ミナ"},
    {"突き", ""},       {"斬戟", ""},
    {"剣戟", ""},       {"煙", ""},
};

class SequenceEffectsLifecycleTest : public EffectsTest::SequenceEffectsFixture {
protected:
    // Frames as the play scene runs them at 60 a second: update, draw, then the removal of
    // finished effects. Every tenth frame is drawn: drawing is what costs here, and the
    // pixels are checked elsewhere.
    void RunFrames(int frames) {
        for (int i = 0; i < frames && !m_scene.GetLayer(16)->empty(); ++i) {
            m_clock.Advance(17);
            m_scene.Update();
            if (i % 10 == 0) DrawFrame();
            m_manager.RemoveFinished();
        }
    }

    void DrawFrame() {
        BeginFrame();
        m_scene.Draw();
        EndFrame();
    }

    Platform::ManualClock m_clock;
};

// Each effect runs to its end in the scene and gives every board back; the grille, which
// never ends, goes when it is removed.
TEST_F(SequenceEffectsLifecycleTest, EveryEffectRunsToItsEndAndIsDeleted) {
    WriteEffectPictures();
    for (const Named& effect : kEffects) {
        Effects::Effect* placed = Place(effect.name, "立ち絵中", effect.argument);
        ASSERT_NE(placed, nullptr) << effect.name;
        EXPECT_FALSE(placed->HasGivenUp()) << effect.name;
        EXPECT_GT(m_boards->GetBoardCount(), 0u) << effect.name;
        const bool endless = effect.name == std::string("鉄格子");
        RunFrames(endless ? 20 : 600);
        if (endless) {
            EXPECT_TRUE(m_scene.Contains(placed));
            m_manager.Remove(placed);
        }
        EXPECT_TRUE(m_scene.GetLayer(16)->empty()) << effect.name;
        EXPECT_EQ(m_boards->GetBoardCount(), 0u) << effect.name;
    }
}

// Without their pictures they log why and leave in the frame they were made, never drawn
// and never saved.
TEST_F(SequenceEffectsLifecycleTest, WithoutPicturesEveryEffectEndsAtOnce) {
    for (const Named& effect : kEffects) {
        Effects::Effect* placed = Place(effect.name, "立ち絵中", effect.argument);
        ASSERT_NE(placed, nullptr) << effect.name;
        EXPECT_TRUE(placed->HasGivenUp()) << effect.name;
        EXPECT_FALSE(m_manager.IsSave(placed)) << effect.name;
        EXPECT_NE(Log().find("<effect> " + Utility::Utf8ToString(effect.name) + ": no picture"),
                  std::string::npos)
            << effect.name;
        m_manager.RemoveFinished();
        EXPECT_TRUE(m_scene.GetLayer(16)->empty()) << effect.name;
        EXPECT_EQ(m_boards->GetBoardCount(), 0u) << effect.name;
    }
}

}  // namespace
