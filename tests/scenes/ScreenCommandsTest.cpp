// The screens that scripts open over the play scene: how the commands stop the play modes
// and hold the scenario, and how the character select, the credit roll and the message
// board end.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "drawing/TextureBoard.h"
#include "drawing/Vertex.h"
#include "objects/ColorBoard.h"
#include "platform/clock.h"
#include "platform/image.h"
#include "scenario/ScenarioTestText.h"
#include "scenes/CharacterSelectScene.h"
#include "scenes/EndingScene.h"
#include "scenes/MessageBoardScene.h"
#include "scenes/PlayFixture.h"
#include "scenes/SceneRegistry.h"
#include "variable/Preference.h"
#include "variable/VariableManager.h"

namespace {

using Scenario::ScenarioConductor;

// Runs scripts whose first line opens a screen over the play scene, and checks how that screen
// ends and what the play scene is left with. SetUp adds the board.png picture that `<messageboard
// image="board">` names.
class ScreenCommandsTest : public ScenesTest::PlayFixture {
protected:
    // Frames stepped after a screen opens or closes, before the test checks which scene is
    // current.
    static constexpr int kSnapFadeFrames = 20;

    void SetUp() override {
        PlayFixture::SetUp();
        // A 64 x 36 picture, written under the name the message board scripts ask for; "missing"
        // has no file.
        const std::vector<std::uint32_t> picture(64 * 36, 0xFF8090A0);
        ASSERT_TRUE(Platform::SavePng((m_tree.Path() / "Resource/Texture/UI/board.png").string(),
                                      picture.data(), 64, 36, 64 * 4));
    }

    // The screens and a script whose first line opens one.
    void PlayScreen(const std::string& firstLine) {
        // The screens must be registered before Play, because the script's commands create them by
        // class name.
        Scenes::RegisterSceneClass(Scenes::CharacterSelectScene::kClassName,
                                   [] { return std::make_unique<Scenes::CharacterSelectScene>(); });
        Scenes::RegisterSceneClass(Scenes::EndingScene::kClassName,
                                   [] { return std::make_unique<Scenes::EndingScene>(); });
        Scenes::RegisterSceneClass(Scenes::MessageBoardScene::kClassName,
                                   [] { return std::make_unique<Scenes::MessageBoardScene>(); });
        // Text and a page break follow the first line, so the play scene still has something to
        // run after the screen returns.
        WriteScript("s", firstLine + "\nつづき\n<pb>\n");
        Play("s");
    }
    Scenes::Scene* Current() { return Manager().GetCurrentScene(); }
    bool InPlayScene() { return dynamic_cast<Scenes::ScenarioScene*>(Current()) != nullptr; }
    Variable::Preference& Options() { return *Variable::Preference::GetInstance(); }

    // The state of the message window under a board opened while the window shows.
    int WindowUnderBoard(int selectstop) {
        PlayScreen("<textbox>\n<messageboard image=\"board\">");
        Options().selectstop = selectstop;
        // Steps until the board is current, at most 100 frames, so that `m_returnScene` is the
        // play scene under it.
        for (int i = 0; i < 100 && !dynamic_cast<Scenes::MessageBoardScene*>(Current()); ++i)
            Step();
        // Gives -1 when the scene under the screen is not a play scene.
        auto* play = dynamic_cast<Scenes::ScenarioScene*>(Current()->m_returnScene);
        return play ? play->GetCurrentTextBox()->m_state : -1;
    }

    // Auto mode, then the credit roll started and ended by clicks; the mode after it.
    int ModeAfterCreditRoll(int selectstop) {
        PlayScreen("<ending>");
        // Set after Play but before the command is reached, so the command sees this value.
        Options().selectstop = selectstop;
        Conductor().m_mode = ScenarioConductor::kAuto;
        Step(kSnapFadeFrames);
        auto* ending = dynamic_cast<Scenes::EndingScene*>(Current());
        // -1 makes the caller's expectation fail when the credit roll never opened.
        if (!ending) return -1;
        // The first click starts the roll at once, the second ends the screen.
        Click({500, 300});
        EXPECT_EQ(ending->m_state, Scenes::EndingScene::kRolling);
        EXPECT_GT(ending->m_speed, 0);
        Click({500, 300});
        Step(kSnapFadeFrames);
        if (!InPlayScene()) return -1;
        // Back in play, the scenario must no longer be waiting on a scene.
        EXPECT_NE(Conductor().m_stateId, ScenarioConductor::kSceneWait);
        return Conductor().m_mode;
    }
};

TEST_F(ScreenCommandsTest, ACharacterSelectReachedDuringAJumpEndsTheJump) {
    PlayScreen("<characterselect>");
    Options().selectstop = 0;
    // With the jump started, the very next step reaches `<characterselect>`.
    Scene().StartJump();
    Step();
    ASSERT_NE(dynamic_cast<Scenes::CharacterSelectScene*>(Current()), nullptr);
    Scenes::ScenarioScene& play = *dynamic_cast<Scenes::ScenarioScene*>(Current()->m_returnScene);
    // The jump is over: normal mode, the scenario held until the screen ends, and a clear left
    // pending.
    EXPECT_EQ(play.m_conductor.m_mode, ScenarioConductor::kNormal);
    EXPECT_EQ(play.m_conductor.m_stateId, ScenarioConductor::kSceneWait);
    EXPECT_EQ(play.m_conductor.m_clearPending, 1);
    // The jump's cover board sits in the top layer (kLayerCount - 1) and is fading out.
    auto* cover = dynamic_cast<Objects::ColorBoard*>(play.m_objectManager.FindInLayer(
        Objects::ObjectManager::kLayerCount - 1, Scenes::ScenarioScene::kJumpBoardName));
    ASSERT_NE(cover, nullptr);
    EXPECT_EQ(cover->m_fadeState, Objects::ColorBoard::kFadeOut);
}

TEST_F(ScreenCommandsTest, AutoGoesOnAfterTheCreditRollWithSelectStopOff) {
    EXPECT_EQ(ModeAfterCreditRoll(0), ScenarioConductor::kAuto);
}

TEST_F(ScreenCommandsTest, SelectStopEndsAutoAtTheCreditRoll) {
    EXPECT_EQ(ModeAfterCreditRoll(1), ScenarioConductor::kNormal);
}

TEST_F(ScreenCommandsTest, ChoosingAPanelSetsTheRouteAndFadesTheOthers) {
    // The route variable is given a row before the engine reads the game database, and its name is
    // passed through Sjis here just as when it is read back below.
    ExecGame("INSERT INTO playvariable VALUES ('ルート', 0)");
    m_settings.m_systemSetting.routeFlagName = ScenarioTest::Sjis("ルート");
    // One background board and six buttons at y 56, with x = 170 * panel - 150: 20, 190, 360, 530,
    // 700 and 870.
    std::string layout = "layout\nboard character_bg_00 0 0 box.png 0 0 256 60\n";
    for (int panel = 1; panel <= 6; ++panel)
        layout += "button " + std::to_string(170 * panel - 150) + " 56 tbU_x.tsobj#" +
                  Scenes::CharacterSelectScene::PanelName(panel) + "\n";
    WriteCompiled("Resource/Layout/character_select.tslay", layout);
    PlayScreen("<characterselect>");
    Step(kSnapFadeFrames);
    auto* select = dynamic_cast<Scenes::CharacterSelectScene*>(Current());
    ASSERT_NE(select, nullptr);
    // Panel 3's polygon, well below its button's picture.
    Click({400, 400});
    // Steps until the choice starts the fade, at most 60 frames.
    for (int i = 0; i < 60 && select->m_fading == 0; ++i) Step();
    // The frame of the click takes the first step: 250, then 5 a frame.
    ASSERT_EQ(select->m_fadeOpacity, 250);
    EXPECT_EQ(Variable::GetIntVariable(ScenarioTest::Sjis("ルート"),
                                       Variable::VariableManager::GetInstance()),
              3);
    // Seven, as many as the layout's parts: one board and six buttons.
    EXPECT_EQ(select->m_fadeList.size(), 7u);
    // Forty-nine frames of 5 each take the opacity from 250 to 250 - 245 = 5.
    Step(49);
    EXPECT_EQ(select->m_fadeOpacity, 5);
    EXPECT_EQ(select->m_layout.FindPart("character_bg_00")->m_opacity, 5);
    // One frame ends the fade, then the switch back to play runs its snapshot fade.
    Step(1 + kSnapFadeFrames);
    EXPECT_TRUE(InPlayScene());
}

TEST_F(ScreenCommandsTest, TheCreditRollWithoutPicturesOrMusicStillEnds) {
    PlayScreen("<ending>");
    Step(kSnapFadeFrames);
    ASSERT_NE(dynamic_cast<Scenes::EndingScene*>(Current()), nullptr);
    // The roll starts after the wait and finds nothing to roll at its first step.
    m_clock.Advance(Scenes::EndingScene::kWaitMs);
    Step(2);
    m_clock.Advance(Scenes::EndingScene::kEndMs);
    Step(1 + kSnapFadeFrames);
    EXPECT_TRUE(InPlayScene());
}

TEST_F(ScreenCommandsTest, TheCreditRollsStripsFollowEachOtherWithoutAGap) {
    // Three 1024 x 1024 strips, found as 01, 02 and 03.
    const std::vector<std::uint32_t> strip(1024 * 1024, 0xFF202030);
    std::filesystem::create_directories(m_tree.Path() / "Resource/Texture/Ending");
    for (const char* name : {"01.png", "02.png", "03.png"})
        ASSERT_TRUE(Platform::SavePng((m_tree.Path() / "Resource/Texture/Ending" / name).string(),
                                      strip.data(), 1024, 1024, 1024 * 4));
    PlayScreen("<ending>");
    Step(kSnapFadeFrames);
    auto* ending = dynamic_cast<Scenes::EndingScene*>(Current());
    ASSERT_NE(ending, nullptr);
    ASSERT_EQ(ending->m_strips.size(), 3u);
    Click({500, 300});
    ASSERT_EQ(ending->m_state, Scenes::EndingScene::kRolling);
    // The time a strip takes to move kStripSize at the roll's speed, so strip n hands over to
    // strip n+1 at each multiple of it.
    const auto period =
        static_cast<std::uint32_t>(Scenes::EndingScene::kStripSize / ending->m_speed);

    // Frames 40 ms apart across the ends of the first two strips' periods: from the top of
    // the highest strip down to the screen's bottom, every row belongs to a strip.
    constexpr std::uint32_t kSlowFrameMs = 40;
    for (int boundary = 1; boundary <= 2; ++boundary) {
        // The target is 80 - 35 = 45 ms before the boundary, so the four frames 40 ms apart fall
        // at 5 ms before it and at 35, 75 and 115 ms after it.
        const std::uint32_t target =
            ending->m_startTime + boundary * period - 2 * kSlowFrameMs + 35;
        m_clock.Advance(target - Platform::GetMilliseconds());
        for (int frame = 0; frame < 4; ++frame) {
            m_clock.Advance(kSlowFrameMs);
            Frame();
            SCOPED_TRACE("period " + std::to_string(boundary) + ", frame " + std::to_string(frame));
            int covered = Scenes::EndingScene::kScreenHeight;  // rows from here down are covered
            // Walks from the last strip upward, keeping `covered` as the top of the run of rows
            // already covered. Each active strip above that top must reach down to it, and its own
            // top then becomes the new `covered`.
            for (auto it = ending->m_strips.rbegin(); it != ending->m_strips.rend(); ++it) {
                if (!it->active || it->board->m_y >= covered) continue;
                EXPECT_GE(it->board->m_y + Scenes::EndingScene::kStripSize, covered)
                    << "a gap below strip " << it->number;
                covered = it->board->m_y;
            }
            // At least one strip has its top inside the screen.
            EXPECT_LT(covered, Scenes::EndingScene::kScreenHeight) << "a strip is up";
        }
    }
}

TEST_F(ScreenCommandsTest, AMessageBoardFadesInHoldsAndFadesOut) {
    PlayScreen(R"(<messageboard image="board">)");
    Step(kSnapFadeFrames);
    auto* board = dynamic_cast<Scenes::MessageBoardScene*>(Current());
    ASSERT_NE(board, nullptr);
    ASSERT_NE(board->m_board, nullptr);
    // A click during the fade-in does nothing.
    Click({500, 300});
    EXPECT_EQ(board->m_state, Scenes::MessageBoardScene::kFadingIn);
    // After forty frames the fade-in has ended at full opacity.
    Step(40);
    EXPECT_EQ(board->m_state, Scenes::MessageBoardScene::kHolding);
    EXPECT_EQ(board->m_board->m_quad->m_opacity, 255);
    // Once the hold time has passed, the next step starts the fade-out.
    m_clock.Advance(Scenes::MessageBoardScene::kHoldMs);
    Step();
    EXPECT_EQ(board->m_state, Scenes::MessageBoardScene::kFadingOut);
    // The fade-out takes 51 frames, then the switch back to play runs its snapshot fade.
    Step(51 + kSnapFadeFrames);
    EXPECT_TRUE(InPlayScene());
}

TEST_F(ScreenCommandsTest, WithoutSelectStopTheWindowStaysUnderAMessageBoard) {
    EXPECT_EQ(WindowUnderBoard(0), Objects::TextBox::kShown);
}

// With "selectstop" the window stays hidden after the board, whatever the player clicks,
// until the script shows it.
TEST_F(ScreenCommandsTest, SelectStopHidesTheWindowUnderAMessageBoardUntilTheScriptShowsIt) {
    // The script's last `<textbox>` is the only line that shows the window again after the board.
    PlayScreen("<textbox>\n<messageboard image=\"board\">\nつづき\n<pb>\n<textbox>");
    Options().selectstop = 1;
    for (int i = 0; i < 100 && !dynamic_cast<Scenes::MessageBoardScene*>(Current()); ++i) Step();
    auto* play = dynamic_cast<Scenes::ScenarioScene*>(Current()->m_returnScene);
    ASSERT_NE(play, nullptr);
    // The board opens with the window held hidden, not just hidden.
    EXPECT_EQ(play->GetCurrentTextBox()->m_state, Objects::TextBox::kHiddenHeld);
    Step(kSnapFadeFrames + 40);
    m_clock.Advance(Scenes::MessageBoardScene::kHoldMs);
    // The board's fade-in and hold are over; this covers its fade-out and the switch back.
    Step(52 + kSnapFadeFrames);
    ASSERT_TRUE(InPlayScene());
    EXPECT_EQ(Box().m_state, Objects::TextBox::kHiddenHeld);
    // Button 1 is the right button.
    Click({500, 300}, 1);
    Step(20);
    EXPECT_EQ(Box().m_state, Objects::TextBox::kHiddenHeld) << "a right click";
    Click({500, 300});  // shows the whole page
    Step(20);
    EXPECT_EQ(Box().m_state, Objects::TextBox::kHiddenHeld) << "a left click";
    Click({500, 300});  // ends it; "textbox" shows the window
    Step(20);
    EXPECT_EQ(Box().m_state, Objects::TextBox::kShown);
}

// The screen is still made, but without its picture it closes by itself within one snapshot fade.
TEST_F(ScreenCommandsTest, AMessageBoardWithoutItsPictureEndsAtOnce) {
    PlayScreen(R"(<messageboard image="missing">)");
    Step();
    ASSERT_NE(dynamic_cast<Scenes::MessageBoardScene*>(Current()), nullptr);
    Step(kSnapFadeFrames);
    EXPECT_TRUE(InPlayScene());
    // The scenario is released instead of waiting for a screen that has gone.
    EXPECT_NE(Conductor().m_stateId, ScenarioConductor::kSceneWait);
}

// Without an image attribute no screen is created, so the play scene is still current after one
// step.
TEST_F(ScreenCommandsTest, AMessageBoardWithoutAnImageOpensNothing) {
    PlayScreen("<messageboard>");
    Step();
    EXPECT_TRUE(InPlayScene());
}

}  // namespace
