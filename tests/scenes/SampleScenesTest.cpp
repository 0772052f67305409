// The sample game on the built game tree, driven by keys and clicks pushed through the
// platform: the start-up chain of logo, notice and opening movie up to the title; the test start
// straight into the sample script, its stage, the script's choice and branches; the tour screens
// with the pushed screen and the way back with the fade, the question answered with the keyboard
// and with the mouse, and the quit question.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <vector>

#include "drawing/DirectXGraphics.h"
#include "drawing/Screen.h"
#include "drawing/TextureBoard.h"
#include "objects/Character.h"
#include "objects/Dialog.h"
#include "objects/ObjectManager.h"
#include "objects/SelectObject.h"
#include "objects/TextBox.h"
#include "platform/files.h"
#include "platform/input.h"
#include "scenario/CommandManager.h"
#include "scenario/EngineCommands.h"
#include "scenes/LogoScene.h"
#include "scenes/MovieScene.h"
#include "scenes/SampleGameFixture.h"
#include "scenes/SceneRegistry.h"
#include "scenes/TourPushedScene.h"
#include "scenes/TourScene.h"
#include "scenes/TourSceneBase.h"
#include "scenes/game/FictionScene.h"
#include "scenes/game/QuenvaleScenarioScene.h"
#include "scenes/game/TestScene.h"
#include "utility/TextConversion.h"
#include "variable/Preference.h"
#include "variable/VariableManager.h"

namespace ScenesTest {
namespace {

// The sample's settings start the logo, then the fiction notice and the opening movie; the
// player may cut each short, and the title follows them.
class SampleChainTest : public SampleGameTest {
protected:
    void SetUp() override { StartGame(nullptr); }
    bool OnTitle() { return CurrentClass() == Scenes::TitleScene::kClassName; }
};

TEST_F(SampleChainTest, LogoNoticeAndOpeningComeBeforeTheTitle) {
    // Each screen is cut short by a click as soon as it shows. The order is what is checked:
    // on a slow machine a movie may also end by itself before its click.
    std::vector<std::string> seen;
    const auto look = [&] {
        Scenes::Scene* scene = Manager().GetCurrentScene();
        if (OnTitle() || (!seen.empty() && seen.back() == scene->m_className)) return false;
        seen.push_back(scene->m_className);
        if (const auto* logo = dynamic_cast<Scenes::LogoScene*>(scene)) {
            EXPECT_NE(logo->m_movie.m_quad, nullptr) << "the logo movie opened";
        }
        if (const auto* notice = dynamic_cast<Scenes::FictionScene*>(scene)) {
            EXPECT_NE(notice->m_board, nullptr) << "the notice picture";
        }
        if (const auto* opening = dynamic_cast<Scenes::MovieScene*>(scene)) {
            EXPECT_EQ(opening->m_movieName, "QV_OP");
            EXPECT_TRUE(opening->m_renderer.IsOpen()) << "the opening movie opened";
            EXPECT_EQ(opening->m_nextScene, "TitleScene");
        }
        return true;
    };
    Platform::InjectPointer(*m_window, 500, 300);
    for (int i = 0; i < 600 && !OnTitle(); ++i) {
        if (!look()) {
            Tick();
            continue;
        }
        Platform::InjectButton(*m_window, 0, true);
        Tick();
        look();
        Platform::InjectButton(*m_window, 0, false);
        Tick();
    }
    EXPECT_EQ(seen, (std::vector<std::string>{"LogoScene", "FictionScene", "MovieScene"}));
    EXPECT_TRUE(OnTitle());
}

// The test start hands over to the play scene at once, in each tree.
class SampleStartTest : public OnEachTree<SampleGameTest> {
protected:
    void SetUp() override { StartGame(Scenes::TestScene::kClassName); }
};

TEST_P(SampleStartTest, FirstSceneGoesStraightIntoTheSampleScript) {
    ASSERT_NE(Play(), nullptr) << "the play scene took the first scene's place";
    EXPECT_EQ(Manager().GetScenes().size(), 1u) << "the test scene is gone";
    for (int i = 0; i < 60 && ShownText().empty(); ++i) Tick();
    EXPECT_FALSE(ShownText().empty()) << "the first page of the sample script";
}

// Once the page waits for a click nothing on screen moves: the frames are not drawn again.
TEST_P(SampleStartTest, APageWaitingForAClickIsNotDrawnAgain) {
    Variable::Preference::GetInstance()->messagespeed = 0;  // the whole page at once
    const auto waiting = [this] {
        const Objects::TextBox* box = Play() ? Play()->GetCurrentTextBox() : nullptr;
        return box && box->m_state == Objects::TextBox::kShown && box->m_message.IsAllShown();
    };
    for (int i = 0; i < 300 && !waiting(); ++i) Tick();
    ASSERT_TRUE(waiting());
    Tick(20);  // the speaker's name and the click-wait mark fade in
    const Platform::GpuDevice* device = Drawing::DirectXGraphics::GetInstance()->GetDevice();
    const std::uint64_t drawn = device->GetDrawnFrames();
    Tick(30);
    EXPECT_EQ(device->GetDrawnFrames(), drawn);
}

TEST_P(SampleStartTest, TheChoiceGivesItsPointsAndTheStoryBranchesOnThemAndOnChance) {
    Variable::Preference::GetInstance()->messagespeed = 0;
    ASSERT_NE(Play(), nullptr);
    Scenes::QuenvaleScenarioScene& play = *Play();
    Scenario::ScenarioConductor& conductor = play.m_conductor;
    const auto pageShown = [&] {
        const Objects::TextBox* box = play.GetCurrentTextBox();
        return conductor.m_stateId == Scenario::ScenarioConductor::kTextWait && box &&
               box->m_state == Objects::TextBox::kShown && box->m_message.IsAllShown();
    };
    // The pages of the evening, up to the question.
    for (int i = 0; i < 3000 && conductor.m_stateId != Scenario::ScenarioConductor::kSelect; ++i)
        pageShown() ? Click({500, 200}) : Tick();
    ASSERT_EQ(conductor.m_stateId, Scenario::ScenarioConductor::kSelect);
    EXPECT_NE(ShownText().find(Sjis("誰と流すかね")), std::string::npos) << "under the choice";
    ASSERT_EQ(play.m_caseItems.size(), 3u);
    Objects::SelectObject& list = *conductor.GetSelectObject();
    for (int i = 0; i < 100 && list.m_state != Objects::SelectObject::Waiting; ++i) Tick();
    ASSERT_EQ(list.m_boxes.size(), 3u);

    PressKey(208);  // down: "ユイと流す"
    PressKey(28);
    for (int i = 0; i < 100 && conductor.m_stateId == Scenario::ScenarioConductor::kSelect; ++i)
        Tick();
    const auto variable = [](const char* name) {
        return Variable::GetIntVariable(Sjis(name), Variable::VariableManager::GetInstance());
    };
    EXPECT_EQ(variable("好感度_ユイ"), 2);
    EXPECT_EQ(variable("対象好感度"), 2);
    EXPECT_EQ(variable("好感度_ミナ"), 0);
    EXPECT_EQ(variable("日数"), 2);

    // Her branch lies in the riverside script, which leads back.
    for (int i = 0; i < 300 && !pageShown(); ++i) Tick();
    EXPECT_EQ(conductor.m_scenarioName, "kawabe");
    EXPECT_NE(ShownText().find(Sjis("わたしで")), std::string::npos);
    Click({500, 200});
    for (int i = 0; i < 300 && !pageShown(); ++i) Tick();
    EXPECT_EQ(conductor.m_scenarioName, "start");
    EXPECT_NE(ShownText().find(Sjis("となりで")), std::string::npos) << "her points count";

    // One of three lines, by the draw.
    Click({500, 200});
    for (int i = 0; i < 300 && !pageShown(); ++i) Tick();
    const char* lines[] = {"まっすぐ", "岸に寄りながら", "くるりと"};
    const int drawn = variable("灯籠くじ");
    ASSERT_GE(drawn, 0);
    ASSERT_LT(drawn, 3);
    EXPECT_NE(ShownText().find(Sjis(lines[drawn])), std::string::npos);
}

INSTANTIATE_TEST_SUITE_P(Trees, SampleStartTest, testing::ValuesIn(kGameTrees), GameTreeName);

// The sample script's stage at each page, read back from the drawn picture.
class SampleStageTest : public SampleGameTest {
protected:
    void SetUp() override {
        StartGame(Scenes::TestScene::kClassName);
        Variable::Preference::GetInstance()->messagespeed = 0;  // whole pages at once
    }
    // Frames until the next page waits for a click, then until the stage has settled.
    void AwaitPage() {
        const auto waiting = [this] {
            const Objects::TextBox* box = Play() ? Play()->GetCurrentTextBox() : nullptr;
            return box && box->m_state == Objects::TextBox::kShown && box->m_message.IsAllShown() &&
                   !box->m_message.m_text.empty();
        };
        for (int i = 0; i < 600 && !waiting(); ++i) Tick();
        ASSERT_TRUE(waiting());
        Tick(120);
    }
    void NextPage() { Click({512, 120}); }
};

TEST_F(SampleStageTest, EachPageShowsItsStage) {
    ASSERT_NE(Play(), nullptr);
    // The town at dusk with the moon and the lantern.
    AwaitPage();
    const std::uint32_t sky = Rgb(500, 10);
    EXPECT_GT(B(sky), R(sky)) << std::hex << sky;
    const std::uint32_t moon = Rgb(855, 95);
    EXPECT_GT(R(moon), 230) << std::hex << moon;
    const std::uint32_t lantern = Rgb(120, 300);
    EXPECT_GT(R(lantern), 230) << std::hex << lantern;
    EXPECT_GT(G(lantern), 200) << std::hex << lantern;
    NextPage();
    AwaitPage();
    NextPage();
    // Mina in her pink dress on the left.
    AwaitPage();
    const std::uint32_t mina = Rgb(256, 380);
    EXPECT_GT(R(mina), G(mina) + 60) << std::hex << mina;
    NextPage();
    // Yui in green on the right, Mina smiling and blushing with her hearts.
    AwaitPage();
    const std::uint32_t yui = Rgb(768, 380);
    EXPECT_GT(G(yui), R(yui) + 30) << std::hex << yui;
    Scenes::QuenvaleScenarioScene& play = *Play();
    const auto* minaObject =
        dynamic_cast<Objects::Character*>(play.m_objectManager.FindByName("mina"));
    ASSERT_NE(minaObject, nullptr);
    EXPECT_EQ(minaObject->m_faceIndex, 1);
    EXPECT_EQ(minaObject->m_cheeks.m_shown, 1);
    NextPage();
    // The camera has panned east to the river; the two walked to the centre.
    AwaitPage();
    const std::uint32_t river = Rgb(512, 540);
    EXPECT_GT(B(river), R(river)) << std::hex << river;
    EXPECT_NE(play.m_objectManager.FindInLayer(
                  Objects::ObjectManager::LayerIndexFromName(Utility::Utf8ToString("立ち絵中左")),
                  "mina"),
              nullptr);
    NextPage();
    // The event picture over the stage, the camera back home.
    AwaitPage();
    const std::uint32_t event = Rgb(20, 300);
    EXPECT_GT(R(event), 110) << std::hex << event;
    EXPECT_EQ(play.m_movableCamera.GetX(), 0);
    NextPage();
    // Zoomed in on the tinted town.
    AwaitPage();
    EXPECT_FLOAT_EQ(play.m_movableCamera.GetZoom(), 1.2f);
    const Objects::Object* town = play.m_objectManager.FindByName("town.png");
    ASSERT_NE(town, nullptr);
    EXPECT_EQ(town->m_colors[0], 0xFFB890u);
    NextPage();
    // Everyone has faded away: the street shows where Mina stood; the heroine's face shows.
    AwaitPage();
    EXPECT_NE(play.m_objectManager.FindByName("hero"), nullptr);
    for (const char* name : {"mina", "yui", "lantern"})
        EXPECT_EQ(play.m_objectManager.FindByName(name), nullptr) << name;
    const std::uint32_t street = Rgb(384, 380);
    EXPECT_GT(R(street), B(street)) << std::hex << street;
}

class SampleScenesTest : public SampleGameTest {
protected:
    void SetUp() override {
        StartGame("TourScene", [] {
            Scenes::RegisterSceneClass("TourScene",
                                       [] { return std::make_unique<Scenes::TourScene>(); });
            Register<Scenes::TourPushedScene>();
        });
    }
    // Frames until the scene change has faded and the frame's input is free again.
    void Settle() { Tick(20); }
    // Frames until the open question has been answered.
    void AwaitAnswer() {
        for (int i = 0; i < 60 && Manager().GetDialog(); ++i) Tick();
        ASSERT_EQ(Manager().GetDialog(), nullptr);
    }
    Scenes::TourScene* First() {
        return dynamic_cast<Scenes::TourScene*>(Manager().GetCurrentScene());
    }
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
    for (int i = 0; i < 40 && Manager().GetCurrentScene() == first; ++i) Tick();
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
    for (int i = 0; i < 40 && !Manager().GetDialog(); ++i) Tick();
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
    for (int i = 0; i < 60 && ShownText().empty(); ++i) Tick();
    EXPECT_FALSE(ShownText().empty()) << "the first page of the sample script";
}

}  // namespace
}  // namespace ScenesTest
