// The sample game's test screens on the built game tree, driven by keys and clicks pushed
// through the platform: the first screen, the pushed screen and the way back with the fade,
// the question answered with the keyboard and with the mouse, and the quit question.
#include <gtest/gtest.h>

#include <cstdlib>

#include "objects/Dialog.h"
#include "objects/TextBox.h"
#include "platform/files.h"
#include "scenario/CommandManager.h"
#include "scenario/EngineCommands.h"
#include "scenes/SceneFixture.h"
#include "scenes/SceneRegistry.h"
#include "scenes/game/QuenvaleScenarioScene.h"
#include "scenes/game/TestPushedScene.h"
#include "scenes/game/TestScene.h"
#include "scenes/game/TestSceneBase.h"

namespace ScenesTest {
namespace {

class SampleScenesTest : public SceneFixture {
protected:
    void SetUp() override {
        setenv("XDG_DATA_HOME", (m_tree.Path() / "share").c_str(), 1);
        m_files.emplace(*Platform::FromNativePath(TESSEL_BUILD_DIR "/game/bin/quenvale"));
        ASSERT_NO_THROW(m_settings.Load());
        StartDevices();
        Scenes::RegisterSceneClass("TestScene",
                                   [] { return std::make_unique<Scenes::TestScene>(); });
        Scenes::RegisterSceneClass(Scenes::TestPushedScene::kClassName,
                                   [] { return std::make_unique<Scenes::TestPushedScene>(); });
        Scenes::RegisterSceneClass(Scenes::QuenvaleScenarioScene::kClassName, [] {
            return std::make_unique<Scenes::QuenvaleScenarioScene>();
        });
        m_manager = std::make_unique<Scenes::SceneManager>();
        m_manager->Initialize();
        Frames(2);
    }
    // Frames until the scene change has faded and the frame's input is free again.
    void Settle() { Frames(20); }
    // Frames until the open question has been answered.
    void AwaitAnswer() {
        for (int i = 0; i < 60 && Manager().GetDialog(); ++i) Frame();
        ASSERT_EQ(Manager().GetDialog(), nullptr);
    }
    Scenes::TestScene* First() {
        return dynamic_cast<Scenes::TestScene*>(Manager().GetCurrentScene());
    }
    const std::string& CurrentClass() { return Manager().GetCurrentScene()->m_className; }
};

TEST_F(SampleScenesTest, ScreensChangeWithTheFadeAndReturn) {
    ASSERT_NE(First(), nullptr) << "SystemSetting.startSceneName names the first screen";
    Scenes::Scene* first = First();

    PressKey(Scenes::TestSceneBase::kKeyEnter);
    EXPECT_EQ(CurrentClass(), Scenes::TestPushedScene::kClassName);
    EXPECT_FALSE(SnapshotOpacities().empty()) << "the change fades";
    PressKey(Scenes::TestSceneBase::kKeyBackspace);
    EXPECT_NE(Manager().GetCurrentScene(), first) << "no key acts while the fade runs";
    Settle();

    // A replacement keeps the way back.
    Scenes::Scene* pushed = Manager().GetCurrentScene();
    PressKey(Scenes::TestSceneBase::kKeyEnter);
    Settle();
    EXPECT_NE(Manager().GetCurrentScene(), pushed);
    EXPECT_EQ(Manager().GetScenes().size(), 2u);
    PressKey(Scenes::TestSceneBase::kKeyBackspace);
    EXPECT_EQ(Manager().GetCurrentScene(), first);
    Settle();

    // The first button opens the pushed screen after its enlarge animation; a right click
    // there goes back.
    Click({100, 520});
    for (int i = 0; i < 40 && Manager().GetCurrentScene() == first; ++i) Frame();
    EXPECT_EQ(CurrentClass(), Scenes::TestPushedScene::kClassName);
    Settle();
    Click({900, 300}, 1);
    EXPECT_EQ(Manager().GetCurrentScene(), first);
}

TEST_F(SampleScenesTest, TheQuestionIsAnsweredWithTheKeyboardAndWithTheMouse) {
    PressKey(Scenes::TestSceneBase::kKeySpace);
    ASSERT_NE(Manager().GetDialog(), nullptr);
    PressKey(Scenes::TestSceneBase::kKeyY);
    AwaitAnswer();
    EXPECT_EQ(First()->m_answer, Scenes::Scene::kDialogYes);

    Click({360, 520});  // the second button asks
    for (int i = 0; i < 40 && !Manager().GetDialog(); ++i) Frame();
    ASSERT_NE(Manager().GetDialog(), nullptr);
    Click({630, 340});  // "いいえ"
    AwaitAnswer();
    EXPECT_EQ(First()->m_answer, Scenes::Scene::kDialogNo);

    // Escape asks to quit; Escape again declines.
    PressKey(Scenes::TestSceneBase::kKeyEscape);
    ASSERT_NE(Manager().GetDialog(), nullptr);
    EXPECT_EQ(Manager().GetDialog()->m_identifier, "GameEnd");
    PressKey(Scenes::TestSceneBase::kKeyEscape);
    AwaitAnswer();
    EXPECT_NE(First(), nullptr);
}

TEST_F(SampleScenesTest, PPlaysTheSampleScriptInTheGamePlayScene) {
    ScenarioTest::EngineCommands::Initialize(*Scenario::CommandManager::GetInstance());
    PressKey(Scenes::TestSceneBase::kKeyP);
    Settle();
    auto* play = dynamic_cast<Scenes::QuenvaleScenarioScene*>(Manager().GetCurrentScene());
    ASSERT_NE(play, nullptr);
    const auto shownText = [play] {
        const Objects::TextBox* box = play->GetCurrentTextBox();
        return box ? box->m_message.m_text : std::string();
    };
    for (int i = 0; i < 600 && shownText().empty(); ++i) Frame();
    EXPECT_FALSE(shownText().empty()) << "the first page of the sample script";
}

}  // namespace
}  // namespace ScenesTest
