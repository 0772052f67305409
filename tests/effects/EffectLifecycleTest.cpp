#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <typeinfo>
#include <vector>

#include "effects/AnchoredParticleEffects.h"
#include "effects/DriftingParticleEffects.h"
#include "effects/ParticleEffectsFixture.h"
#include "effects/HadouEffect.h"
#include "effects/OpeningEyeEffect.h"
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

TEST_F(EffectLifecycleTest, WithoutItsPicturesEveryEffectEndsAtOnceWithALogLine) {
    for (const Use& use : Uses()) {
        ClearLog();
        const Effects::Effect* effect = Start(use.name, use.position, use.argument);
        ASSERT_NE(effect, nullptr) << use.name;
        // The rings are made by the first update; everything else knows at once.
        EXPECT_EQ(FramesUntilGone(effect, 1), std::string(use.name) == "波動" ? 1 : 0) << use.name;
        EXPECT_NE(Log().find(Sjis(use.name)), std::string::npos) << use.name << ": " << Log();
        EXPECT_EQ(m_boards->GetBoardCount(), 0u) << use.name;
    }
}

// Effects that have nothing to show and would otherwise stay, unseen, until the scenario ends.
TEST_F(EffectLifecycleTest, EffectsWithoutPlaceKindOrOwnerDoNotLinger) {
    WritePictures();
    struct Case {
        const char* name;
        const char* position;
        const char* argument;
        bool logged;
    };
    for (const Case& c : {Case{"攻撃ヒット殴る", "", "", false}, Case{"キャラ上昇", "", "", false},
                          Case{"オーラ", "", "暗転", true}, Case{"シルエット", "", "", true}}) {
        ClearLog();
        const Effects::Effect* effect = Start(c.name, c.position, c.argument);
        EXPECT_EQ(FramesUntilGone(effect, 1), 0) << c.name;
        EXPECT_EQ(LogLines(), c.logged ? 1 : 0) << c.name << ": " << Log();
    }
    ClearLog();
    auto eye = m_effects.Create(Sjis("目を開く"), "", "", nullptr);
    EXPECT_TRUE(eye->HasGivenUp());
    EXPECT_FALSE(m_effects.IsSave(eye.get()));
    EXPECT_EQ(LogLines(), 1);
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
