#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <typeinfo>
#include <vector>

#include "effects/AnchoredParticleEffects.h"
#include "effects/DriftingParticleEffects.h"
#include "effects/HadouEffect.h"
#include "effects/OpeningEyeEffect.h"
#include "effects/ParticleEffectsFixture.h"
#include "effects/SilhouetteEffect.h"
#include "effects/TransitionEffect.h"
#include "io/ObjectDataStore.h"

namespace {

using EffectsTest::ParticleEffectsFixture;
using EffectsTest::Sjis;

struct Use {
    const char* name;
    const char* position;
    const char* argument;
    const std::type_info& type;
    int layer;
};

// Each effect as a script would start it.
const std::vector<Use>& Uses() {
    static const std::vector<Use> uses{
        {"キラキラ", "", "", typeid(Effects::KiraEffect), 16},
        {"桜", "", "", typeid(Effects::SakuraEffect), 16},
        {"紙ふぶき", "", "", typeid(Effects::ConfettiEffect), 16},
        {"ポルターガイスト", "", "", typeid(Effects::PoltergeistEffect), 16},
        {"常世", "", "", typeid(Effects::TokoyoEffect), 16},
        {"攻撃ヒット殴る", "立ち絵中", "", typeid(Effects::AttackEffect), 16},
        {"オーラ", "立ち絵左", "暗転", typeid(Effects::OuraEffect), 2},
        {"キャラ上昇", "立ち絵右", "", typeid(Effects::CharaUpEffect), 16},
        {"キャラ上昇アイコン", "中", "ミナ", typeid(Effects::CharaUpIconEffect), 16},
        {"トランジション", "", "picture;rule;1;8;Hide", typeid(Effects::TransitionEffect), 16},
        {"波動", "", "100;50;2", typeid(Effects::HadouEffect), 16},
        {"シルエット", "", "狼", typeid(Effects::SilhouetteEffect), 16},
        {"目を開く", "", "", typeid(Effects::OpeningEyeEffect), 16},
    };
    return uses;
}

class EffectLifecycleTest : public ParticleEffectsFixture {};

TEST_F(EffectLifecycleTest, EveryEffectRunsOnItsLayerAndEndsCleanly) {
    WritePictures();
    const std::size_t boardsBefore = m_boards->GetBoardCount();
    for (const Use& use : Uses()) {
        Effects::Effect* effect = Start(use.name, use.position, use.argument);
        ASSERT_NE(effect, nullptr) << use.name;
        EXPECT_EQ(typeid(*effect), use.type) << use.name;
        EXPECT_EQ(effect->GetLayer(), use.layer) << use.name;
        EXPECT_FALSE(effect->HasGivenUp()) << use.name;
        Frame(30);
        EXPECT_TRUE(Present(effect)) << use.name << " ended within 30 frames";
        m_effects.RemoveAll();
        EXPECT_EQ(m_boards->GetBoardCount(), boardsBefore) << use.name << " left boards";
    }
    EXPECT_EQ(Log(), "");
}

// Without any picture each effect says so in the log. The emblem, the rule-image transition
// and the rings end at once; the others run their course drawing nothing of what is missing:
// the particles and the hit burst, the silhouette and the eye stay or end when they would with
// their pictures.
TEST_F(EffectLifecycleTest, WithoutItsPicturesAnEffectEndsAtOnceOnlyWhereNothingCanRun) {
    const std::vector<int> gone{-1,  -1, -1, -1, -1,  // the five drifting particle effects
                                -1,                   // the burst never sees its run end
                                123, 61,              // the darkening aura, the hearts
                                0,   0,  1,           // emblem, transition, rings (first update)
                                -1,  313};            // silhouette, eye
    ASSERT_EQ(gone.size(), Uses().size());
    for (std::size_t i = 0; i < gone.size(); ++i) {
        const Use& use = Uses()[i];
        ClearLog();
        const Effects::Effect* effect = Start(use.name, use.position, use.argument);
        ASSERT_NE(effect, nullptr) << use.name;
        EXPECT_EQ(FramesUntilGone(effect, 320), gone[i]) << use.name;
        EXPECT_NE(Log().find(Sjis(use.name)), std::string::npos) << use.name << ": " << Log();
        m_effects.RemoveAll();
        EXPECT_EQ(m_boards->GetBoardCount(), 0u) << use.name;
    }
}

// A particle effect shows the particles whose animation loaded; the others neither show nor
// stop it, and each missing animation is logged once.
TEST_F(EffectLifecycleTest, ParticlesShowTheOnesThatLoaded) {
    WriteAnimation("sakura_eff_01", 64, 2);
    ClearLog();
    const auto* petals = dynamic_cast<const Effects::ParticleEffect*>(Start("桜"));
    ASSERT_NE(petals, nullptr);
    Frame(100);
    ASSERT_TRUE(Present(petals));
    ASSERT_EQ(petals->Particles().size(), 30u);
    int shown = 0;
    for (const auto& petal : petals->Particles())
        shown += petal->Board() != nullptr && petal->animation->m_x != 0;  // loaded, and moving
    EXPECT_GT(shown, 0);
    EXPECT_LT(shown, 30);
    const std::string log = Log();
    std::size_t lines = 0;
    for (std::size_t at = log.find("<effect>"); at != std::string::npos;
         at = log.find("<effect>", at + 1))
        ++lines;
    EXPECT_EQ(lines, 2u) << log;
    for (const char* missing : {"no animation sakura_eff_02", "no animation sakura_eff_04"})
        EXPECT_NE(log.find(missing), std::string::npos) << log;
}

// Effects with nothing to show for want of a place, a kind or a scene stay, unseen, until a
// clear, with a line for the author; the hit burst and the hearts without a place end at once.
TEST_F(EffectLifecycleTest, EffectsWithoutPlaceKindOrOwnerStayUntilCleared) {
    WritePictures();
    struct Case {
        const char* name;
        const char* position;
        const char* argument;
        int gone;
        bool logged;
    };
    for (const Case& c :
         {Case{"攻撃ヒット殴る", "", "", 0, false}, Case{"キャラ上昇", "", "", 0, false},
          Case{"オーラ", "", "暗転", -1, true}, Case{"シルエット", "", "", -1, true}}) {
        ClearLog();
        const Effects::Effect* effect = Start(c.name, c.position, c.argument);
        EXPECT_EQ(FramesUntilGone(effect, 200), c.gone) << c.name;
        EXPECT_EQ(LogLines(), c.logged ? 1 : 0) << c.name << ": " << Log();
        m_effects.RemoveAll();
    }
    ClearLog();
    auto eye = m_effects.Create(Sjis("目を開く"), "", "", nullptr);
    EXPECT_FALSE(eye->HasGivenUp());
    EXPECT_EQ(LogLines(), 1);
    for (int i = 0; i < 400; ++i) eye->Update();
    EXPECT_FALSE(eye->IsFinished());
    eye->Finalize();
}

TEST_F(EffectLifecycleTest, ASaveWhileEachRunsLoadsTheSameEffects) {
    WritePictures();
    TestSupport::Exec(m_databases.m_gameData, TestSupport::kSaveSchema);
    std::vector<std::string> saved;
    for (const Use& use : Uses()) {
        Effects::Effect* effect = Start(use.name, use.position, use.argument);
        Frame(5);
        ASSERT_TRUE(Present(effect)) << use.name;
        ASSERT_TRUE(IO::ObjectDataStore::SaveEffects(m_databases.m_gameData, 1, *effect));
        saved.push_back(std::to_string(effect->GetLayer()) + "|" + effect->m_name + "|" +
                        effect->m_position + "|" + effect->m_argument);
    }
    m_effects.RemoveAll();

    auto loadedScene = std::make_unique<Scenes::ScenarioScene>();
    Objects::ObjectManager::SetCurrent(&loadedScene->m_objectManager);
    IO::ObjectDataStore::LoadEffects(m_databases.m_gameData, 1, *loadedScene);
    std::vector<std::string> loaded;
    for (int layer = 0; layer < Objects::ObjectManager::kLayerCount; ++layer) {
        std::list<Objects::Object*> objects;
        loadedScene->m_objectManager.GetLayerObjects(layer, objects);
        for (Objects::Object* object : objects) {
            auto* effect = dynamic_cast<Effects::Effect*>(object);
            ASSERT_NE(effect, nullptr);
            EXPECT_FALSE(effect->HasGivenUp()) << effect->m_name;
            EXPECT_EQ(effect->m_owner, loadedScene.get());
            loaded.push_back(std::to_string(layer) + "|" + effect->m_name + "|" +
                             effect->m_position + "|" + effect->m_argument);
        }
    }
    Frame(3);  // they run in their new scene
    m_effects.RemoveAll();
    Objects::ObjectManager::SetCurrent(&m_scene->m_objectManager);
    std::sort(saved.begin(), saved.end());
    std::sort(loaded.begin(), loaded.end());
    EXPECT_EQ(loaded, saved);
}

}  // namespace
