// The sample game on the built game tree, driven by keys and clicks pushed through the
// platform: the start-up chain of logo, notice and opening movie; the test start straight into
// the sample script; the tour screens with the pushed
// screen and the way back with the fade, the question answered with the keyboard and with the
// mouse, and the quit question.
#include <gtest/gtest.h>

#include <cstdlib>

#include "drawing/DirectXGraphics.h"
#include "drawing/TextureBoard.h"
#include "objects/Dialog.h"
#include "objects/TextBox.h"
#include "platform/files.h"
#include "platform/input.h"
#include "scenario/CommandManager.h"
#include "scenario/EngineCommands.h"
#include "scenes/LogoScene.h"
#include "scenes/MovieScene.h"
#include "scenes/SceneFixture.h"
#include "scenes/SceneRegistry.h"
#include "scenes/game/FictionScene.h"
#include "scenes/game/QuenvaleScenarioScene.h"
#include "scenes/game/TestScene.h"
#include "scenes/game/TourPushedScene.h"
#include "scenes/game/TourScene.h"
#include "scenes/game/TourSceneBase.h"
#include "variable/Preference.h"

namespace ScenesTest {
namespace {

class SampleGameTest : public SceneFixture {
protected:
    // The built tree's settings; `firstScene` replaces their first scene when given.
    void StartGame(const char* firstScene) {
        setenv("XDG_DATA_HOME", (m_tree.Path() / "share").c_str(), 1);
        m_files.emplace(*Platform::FromNativePath(TESSEL_BUILD_DIR "/game/bin/quenvale"));
        ASSERT_NO_THROW(m_settings.Load());
        if (firstScene) m_settings.m_systemSetting.startSceneName = firstScene;
        StartDevices();
        Scenes::RegisterSceneClass(Scenes::TestScene::kClassName,
                                   [] { return std::make_unique<Scenes::TestScene>(); });
        Scenes::RegisterSceneClass(Scenes::LogoScene::kClassName,
                                   [] { return std::make_unique<Scenes::LogoScene>(); });
        Scenes::RegisterSceneClass(Scenes::FictionScene::kClassName,
                                   [] { return std::make_unique<Scenes::FictionScene>(); });
        Scenes::RegisterSceneClass(Scenes::MovieScene::kClassName,
                                   [] { return std::make_unique<Scenes::MovieScene>(); });
        // As the game executable does until it has its title screen.
        Scenes::RegisterSceneClass("TitleScene",
                                   [] { return std::make_unique<Scenes::TestScene>(); });
        Scenes::RegisterSceneClass("TourScene",
                                   [] { return std::make_unique<Scenes::TourScene>(); });
        Scenes::RegisterSceneClass(Scenes::TourPushedScene::kClassName,
                                   [] { return std::make_unique<Scenes::TourPushedScene>(); });
        Scenes::RegisterSceneClass(Scenes::QuenvaleScenarioScene::kClassName, [] {
            return std::make_unique<Scenes::QuenvaleScenarioScene>();
        });
        m_manager = std::make_unique<Scenes::SceneManager>();
        m_manager->Initialize();
        ScenarioTest::EngineCommands::Initialize(*Scenario::CommandManager::GetInstance());
        Frames(2);
    }
    Scenes::QuenvaleScenarioScene* Play() {
        return dynamic_cast<Scenes::QuenvaleScenarioScene*>(Manager().GetCurrentScene());
    }
    // The text of the play scene's current window; empty without one.
    std::string ShownText() {
        const Objects::TextBox* box = Play() ? Play()->GetCurrentTextBox() : nullptr;
        return box ? box->m_message.m_text : std::string();
    }
};

// The sample's settings start the logo, then the fiction notice and the opening movie; the
// player may cut each short, and the scene after them starts the sample script.
class SampleChainTest : public SampleGameTest {
protected:
    void SetUp() override { StartGame(nullptr); }
    const std::string& CurrentClass() { return Manager().GetCurrentScene()->m_className; }
};

TEST_F(SampleChainTest, LogoNoticeAndOpeningComeBeforeTheFirstScene) {
    // Each screen is cut short by a click as soon as it shows. The order is what is checked:
    // on a slow machine a movie may also end by itself before its click.
    std::vector<std::string> seen;
    const auto look = [&] {
        Scenes::Scene* scene = Manager().GetCurrentScene();
        if (Play() || (!seen.empty() && seen.back() == scene->m_className)) return false;
        seen.push_back(scene->m_className);
        if (const auto* logo = dynamic_cast<Scenes::LogoScene*>(scene)) {
            EXPECT_NE(logo->m_movie.m_quad, nullptr) << "the logo movie opened";
        }
        if (const auto* notice = dynamic_cast<Scenes::FictionScene*>(scene)) {
            EXPECT_NE(notice->m_board, nullptr) << "the notice picture";
        }
        if (const auto* opening = dynamic_cast<Scenes::MovieScene*>(scene)) {
            EXPECT_EQ(opening->m_movieName, "QV_OP");
            EXPECT_NE(opening->m_board, nullptr) << "the opening movie opened";
            EXPECT_EQ(opening->m_nextScene, "TitleScene");
        }
        return true;
    };
    Platform::InjectPointer(*m_window, 500, 300);
    for (int i = 0; i < 600 && !Play(); ++i) {
        if (!look()) {
            Frame();
            continue;
        }
        Platform::InjectButton(*m_window, 0, true);
        Frame();
        look();
        Platform::InjectButton(*m_window, 0, false);
        Frame();
    }
    EXPECT_EQ(seen, (std::vector<std::string>{"LogoScene", "FictionScene", "MovieScene"}));
    EXPECT_NE(Play(), nullptr) << "the first scene started the sample script";
}

// The test start hands over to the play scene at once.
class SampleStartTest : public SampleGameTest {
protected:
    void SetUp() override { StartGame(Scenes::TestScene::kClassName); }
};

TEST_F(SampleStartTest, FirstSceneGoesStraightIntoTheSampleScript) {
    ASSERT_NE(Play(), nullptr) << "the play scene took the first scene's place";
    EXPECT_EQ(Manager().GetScenes().size(), 1u) << "the test scene is gone";
    for (int i = 0; i < 60 && ShownText().empty(); ++i) Frame();
    EXPECT_FALSE(ShownText().empty()) << "the first page of the sample script";
}

// Once the page waits for a click nothing on screen moves: the frames are not drawn again.
TEST_F(SampleStartTest, APageWaitingForAClickIsNotDrawnAgain) {
    Variable::Preference::GetInstance()->messagespeed = 0;  // the whole page at once
    const auto waiting = [this] {
        const Objects::TextBox* box = Play() ? Play()->GetCurrentTextBox() : nullptr;
        return box && box->m_state == Objects::TextBox::kShown && box->m_message.IsAllShown();
    };
    for (int i = 0; i < 300 && !waiting(); ++i) Frame();
    ASSERT_TRUE(waiting());
    Frames(20);  // the speaker's name and the click-wait mark fade in
    const Platform::GpuDevice* device = Drawing::DirectXGraphics::GetInstance()->GetDevice();
    const std::uint64_t drawn = device->GetDrawnFrames();
    Frames(30);
    EXPECT_EQ(device->GetDrawnFrames(), drawn);
}

class SampleScenesTest : public SampleGameTest {
protected:
    void SetUp() override { StartGame("TourScene"); }
    // Frames until the scene change has faded and the frame's input is free again.
    void Settle() { Frames(20); }
    // Frames until the open question has been answered.
    void AwaitAnswer() {
        for (int i = 0; i < 60 && Manager().GetDialog(); ++i) Frame();
        ASSERT_EQ(Manager().GetDialog(), nullptr);
    }
    Scenes::TourScene* First() {
        return dynamic_cast<Scenes::TourScene*>(Manager().GetCurrentScene());
    }
    const std::string& CurrentClass() { return Manager().GetCurrentScene()->m_className; }
};

TEST_F(SampleScenesTest, ScreensChangeWithTheFadeAndReturn) {
    ASSERT_NE(First(), nullptr) << "SystemSetting.startSceneName names the first screen";
    Scenes::Scene* first = First();

    PressKey(Scenes::TourSceneBase::kKeyEnter);
    EXPECT_EQ(CurrentClass(), Scenes::TourPushedScene::kClassName);
    EXPECT_FALSE(SnapshotOpacities().empty()) << "the change fades";
    PressKey(Scenes::TourSceneBase::kKeyBackspace);
    EXPECT_NE(Manager().GetCurrentScene(), first) << "no key acts while the fade runs";
    Settle();

    // A replacement keeps the way back.
    Scenes::Scene* pushed = Manager().GetCurrentScene();
    PressKey(Scenes::TourSceneBase::kKeyEnter);
    Settle();
    EXPECT_NE(Manager().GetCurrentScene(), pushed);
    EXPECT_EQ(Manager().GetScenes().size(), 2u);
    PressKey(Scenes::TourSceneBase::kKeyBackspace);
    EXPECT_EQ(Manager().GetCurrentScene(), first);
    Settle();

    // The first button opens the pushed screen after its enlarge animation; a right click
    // there goes back.
    Click({100, 520});
    for (int i = 0; i < 40 && Manager().GetCurrentScene() == first; ++i) Frame();
    EXPECT_EQ(CurrentClass(), Scenes::TourPushedScene::kClassName);
    Settle();
    Click({900, 300}, 1);
    EXPECT_EQ(Manager().GetCurrentScene(), first);
}

TEST_F(SampleScenesTest, TheQuestionIsAnsweredWithTheKeyboardAndWithTheMouse) {
    PressKey(Scenes::TourSceneBase::kKeySpace);
    ASSERT_NE(Manager().GetDialog(), nullptr);
    PressKey(Scenes::TourSceneBase::kKeyY);
    AwaitAnswer();
    EXPECT_EQ(First()->m_answer, Scenes::Scene::kDialogYes);

    Click({360, 520});  // the second button asks
    for (int i = 0; i < 40 && !Manager().GetDialog(); ++i) Frame();
    ASSERT_NE(Manager().GetDialog(), nullptr);
    Click({630, 340});  // "いいえ"
    AwaitAnswer();
    EXPECT_EQ(First()->m_answer, Scenes::Scene::kDialogNo);

    // Escape asks to quit; Escape again declines.
    PressKey(Scenes::TourSceneBase::kKeyEscape);
    ASSERT_NE(Manager().GetDialog(), nullptr);
    EXPECT_EQ(Manager().GetDialog()->m_identifier, "GameEnd");
    PressKey(Scenes::TourSceneBase::kKeyEscape);
    AwaitAnswer();
    EXPECT_NE(First(), nullptr);
}

TEST_F(SampleScenesTest, PPlaysTheSampleScriptInTheGamePlayScene) {
    PressKey(Scenes::TourSceneBase::kKeyP);
    ASSERT_NE(Play(), nullptr);
    for (int i = 0; i < 60 && ShownText().empty(); ++i) Frame();
    EXPECT_FALSE(ShownText().empty()) << "the first page of the sample script";
}

}  // namespace
}  // namespace ScenesTest
