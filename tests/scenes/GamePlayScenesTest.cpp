// The game's play scene and the replay scene: the message windows each makes from the
// text-box definitions, and where a replay goes when its script ends.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "objects/QuenvaleTextBox.h"
#include "scenes/PlayFixture.h"
#include "scenes/SceneRegistry.h"
#include "scenes/game/MemoryScene.h"
#include "scenes/game/QuenvaleScenarioScene.h"

namespace ScenesTest {
namespace {

class GamePlayScenesTest : public PlayFixture {
protected:
    static constexpr float kMemoryTextX = 100;

    void SetUp() override {
        PlayFixture::SetUp();
        auto& definitions = m_settings.m_textBoxSetting.textBox;
        const Setting::TextBoxSetting::TextBox dialogue = definitions.front();
        for (const char* type : {"memory_dialogue", "memory_monologue", "phone"}) {
            definitions.push_back(dialogue);
            definitions.back().type = type;
        }
        definitions[definitions.size() - 3].textPosition.x = static_cast<int>(kMemoryTextX);
        Scenes::RegisterSceneClass(Scenes::MemoryScene::kClassName,
                                   [] { return std::make_unique<Scenes::MemoryScene>(); });
        WriteScript("short", "あ\n");
    }
    // The windows by name, each with whether it is the game's kind.
    std::vector<std::pair<std::string, bool>> Windows() {
        std::vector<std::pair<std::string, bool>> windows;
        for (const auto& [name, box] : Scene().m_textBoxes)
            windows.emplace_back(name,
                                 dynamic_cast<Objects::QuenvaleTextBox*>(box.get()) != nullptr);
        return windows;
    }
};

TEST_F(GamePlayScenesTest, TheGamePlaySceneMakesAGameWindowPerDefinitionButTheBacklogs) {
    Play("short", Scenes::QuenvaleScenarioScene::kClassName);
    EXPECT_EQ(Windows(), (std::vector<std::pair<std::string, bool>>{{"dialogue", true},
                                                                    {"memory_dialogue", true},
                                                                    {"memory_monologue", true},
                                                                    {"monologue", true},
                                                                    {"phone", true}}));
}

// A replayed script writes to "dialogue" and shows in the window of the memory definition.
TEST_F(GamePlayScenesTest, TheReplaySceneTakesTheMemoryWindowsUnderThePlayNames) {
    Play("short", Scenes::MemoryScene::kClassName);
    EXPECT_EQ(Windows(), (std::vector<std::pair<std::string, bool>>{
                             {"dialogue", false}, {"monologue", false}, {"phone", false}}));
    EXPECT_EQ(Scene().m_textBoxes.at("dialogue")->m_message.m_x, kMemoryTextX);
    EXPECT_EQ(Scene().m_textBoxes.at("dialogue")->m_definitionName, "memory_dialogue");
}

TEST_F(GamePlayScenesTest, AReplayEndsWhereItWasOpenedFromOrStaysWithoutTheRoom) {
    Play("short", Scenes::MemoryScene::kClassName);
    Scenes::Scene* replay = &Scene();
    Scenes::Scene* opener = Manager().CreateScene("A");
    replay->m_returnScene = opener;
    for (int i = 0; i < 300 && Manager().GetCurrentScene() == replay; ++i) Step();
    EXPECT_EQ(Manager().GetCurrentScene(), opener);

    // Without an opener the sub-scenario room follows; a game without it stays put.
    Manager().ReplaceScene(opener, Manager().CreateScene(Scenes::MemoryScene::kClassName));
    Step(30);
    ASSERT_TRUE(Conductor().Start("short"));
    Step(300);
    EXPECT_EQ(Manager().GetCurrentScene()->m_className, Scenes::MemoryScene::kClassName);
}

}  // namespace
}  // namespace ScenesTest
