#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "drawing/TextureBoardManager.h"
#include "effects/SequenceEffectsFixture.h"
#include "platform/clock.h"
#include "utility/Random.h"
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

    // Frames until the effect leaves the scene (at most 600, drawn every tenth), with one seed
    // for the random ones; `drew` tells whether a drawn frame showed anything of it.
    int FramesToEnd(const Named& effect, bool& drew) {
        const std::vector<std::uint32_t> empty = (DrawFrame(), ReadFrame());
        Utility::SeedRandom(5);
        m_clock.Set(0);
        Effects::Effect* placed = Place(effect.name, "立ち絵中", effect.argument);
        EXPECT_NE(placed, nullptr);
        EXPECT_FALSE(placed && placed->HasGivenUp());
        drew = false;
        int frames = 0;
        for (; frames < 600 && m_scene.Contains(placed); ++frames) {
            m_clock.Advance(17);
            m_scene.Update();
            if (frames % 10 == 0 && !drew) drew = (DrawFrame(), ReadFrame()) != empty;
            m_manager.RemoveFinished();
        }
        m_manager.RemoveAll();
        EXPECT_EQ(m_boards->GetBoardCount(), 0u);
        return frames;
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
// and never saved; the smoke alone, whose white flash needs no picture, still flashes.
TEST_F(SequenceEffectsLifecycleTest, WithoutPicturesEveryEffectEndsAtOnce) {
    for (const Named& effect : kEffects) {
        const bool flashes = effect.name == std::string("煙");
        Effects::Effect* placed = Place(effect.name, "立ち絵中", effect.argument);
        ASSERT_NE(placed, nullptr) << effect.name;
        EXPECT_EQ(placed->HasGivenUp(), !flashes) << effect.name;
        EXPECT_FALSE(m_manager.IsSave(placed)) << effect.name;
        EXPECT_NE(Log().find("<effect> " + Utility::Utf8ToString(effect.name) + ": no picture"),
                  std::string::npos)
            << effect.name;
        m_manager.RemoveFinished();
        EXPECT_EQ(m_scene.GetLayer(16)->empty(), !flashes) << effect.name;
        if (flashes) {
            RunFrames(600);
            EXPECT_TRUE(m_scene.GetLayer(16)->empty()) << "the flash runs its course";
        }
        EXPECT_EQ(m_boards->GetBoardCount(), 0u) << effect.name;
    }
}

// With one picture missing the other parts still show, and the effect runs its course as it
// does whole; the missing picture is named once in the log. (Without any picture at all they
// end at once, above.)
TEST_F(SequenceEffectsLifecycleTest, WithOnePictureMissingTheOtherPartsPlayTheirCourse) {
    struct Case {
        Named effect;
        const char* missing;  // under Effect/
    };
    for (const Case& c : {
             Case{{"一閃", ""}, "一閃/isenbig_01.png"},
             Case{{"斬撃", ""}, "斬撃/zangeki_06.png"},
             Case{{"血しぶき", "横右"}, "血しぶき/tishibuki_05.png"},
             Case{{"電撃", ""}, "電撃/sunder21.png"},
             Case{{"二連斬撃", ""}, "斬撃/zangeki_01.png"},
             Case{{"カラス出現", "左"}, "カラス出現/crow_02.png"},
             Case{{"好感度上昇", ""}, "好感度上昇/watage_bara_02.png"},
             Case{{"好感度ちょっと上昇", "ミナ"}, "好感度上昇/koukan_up_ch14.png"},
             Case{{"突き", ""}, "剣戟/tuki_01.png"},
             Case{{"斬戟", ""}, "剣戟/zan3_03.png"},
             Case{{"剣戟", ""}, "剣戟/Zan_01.png"},
             Case{{"煙", ""}, "煙/mog_01.png"},
         }) {
        SCOPED_TRACE(c.effect.name);
        WriteEffectPictures();
        bool drew = false;
        const int whole = FramesToEnd(c.effect, drew);
        ASSERT_TRUE(drew);
        ASSERT_LT(whole, 600);
        ASSERT_TRUE(std::filesystem::remove(m_folder.Path() / "Resource/Texture/Effect" /
                                            std::string(c.missing)));
        const std::size_t logBefore = Log().size();
        EXPECT_EQ(FramesToEnd(c.effect, drew), whole);
        EXPECT_TRUE(drew);
        const std::string log = Log().substr(logBefore);
        const std::string line =
            "<effect> " + Utility::Utf8ToString(c.effect.name) + ": no picture ";
        EXPECT_NE(log.find(line), std::string::npos) << log;
        EXPECT_EQ(log.find(line), log.rfind(line)) << "one line: " << log;
    }
}

}  // namespace
