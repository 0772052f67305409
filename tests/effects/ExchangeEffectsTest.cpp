// The scene transitions on the running engine: the script starts them through the effect
// command, the scenario waits in the effect wait, and the frames are read back.
#include <gtest/gtest.h>

#include <filesystem>
#include <list>
#include <memory>
#include <string>
#include <vector>

#include "drawing/DirectXGraphics.h"
#include "drawing/Screen.h"
#include "drawing/TextureBoard.h"
#include "drawing/TextureBoardManager.h"
#include "effects/EffectManager.h"
#include "effects/ExchangeEffect.h"
#include "objects/ColorBoard.h"
#include "platform/image.h"
#include "scenario/CommandManager.h"
#include "scenario/Element.h"
#include "scenario/ScenarioTestText.h"
#include "scenario/ScriptCommand.h"
#include "scenes/PlayFixture.h"

namespace {

using ScenarioTest::Sjis;

constexpr std::uint32_t kGreen = 0x00FF00;
constexpr std::uint32_t kBlue = 0x0000FF;
constexpr std::uint32_t kBlack = 0x000000;

constexpr const char* kEffectTable = R"(
CREATE TABLE effect (name TEXT, issave INTEGER, isexchange INTEGER, isskip INTEGER);
INSERT INTO effect VALUES ('場面転換', 0, 1, 0), ('フェードイン開始', 0, 1, 0),
    ('フェードイン終了', 0, 1, 0), ('フェードアウト開始', 0, 1, 0), ('フェードアウト終了', 0, 1, 0),
    ('ゆっくり暗転', 0, 1, 0), ('ゆっくり暗転終了', 0, 1, 0), ('フェード開始左から', 0, 1, 0),
    ('フェード終了左から', 0, 1, 0), ('probe', 0, 1, 0);
)";

// Stands on the top layer for ever: a transition-listed effect that is no scene transition.
class ProbeEffect : public Effects::Effect {
public:
    void Initialize() override {}
    void Finalize() override {}
    void Update() override {}
    void Draw() override {}
    bool IsFinished() override { return false; }
    int GetLayer() override { return 24; }
};

class ExchangeEffectsTest : public ScenesTest::PlayFixture {
protected:
    void SetUp() override {
        PlayFixture::SetUp();
        ExecGame(kEffectTable);
        Effects::RegisterEffectFactory("probe", []() -> std::unique_ptr<Effects::Effect> {
            return std::make_unique<ProbeEffect>();
        });
    }

    // Plays the lines (UTF-8) on a green stage; they start once the stage has been drawn.
    void PlayOnStage(const std::string& lines) {
        WriteScript("fx", "<wait time=\"20\">\n" + lines);
        Play("fx");
        auto stage = std::make_unique<Objects::ColorBoard>();
        stage->m_quad.reset(
            Drawing::TextureBoardManager::GetInstance()->CreateBoard(kWidth, kHeight, 0));
        ASSERT_TRUE(stage->m_quad);
        m_stage = stage->m_quad.get();
        SetStage(0xFF000000 | kGreen);
        ASSERT_TRUE(Scene().m_objectManager.AddObject(stage.get(), 0));
        stage.release();
        for (int i = 0; i < 20 && !Waiting(); ++i) Step();
        ASSERT_TRUE(Waiting()) << "the first transition did not start";
    }
    void SetStage(std::uint32_t color) { m_stage->SetCornerColors(color, color, color, color, 1); }

    bool Waiting() { return Conductor().m_stateId == Scenario::kEffectWait; }
    // Frames until the scenario goes on (at most 200).
    int FramesWaiting() {
        int frames = 0;
        while (Waiting() && frames < 200) {
            Step();
            ++frames;
        }
        return frames;
    }
    // Steps into the next transition's wait.
    void NextTransition() {
        for (int i = 0; i < 5 && !Waiting(); ++i) Step();
        ASSERT_TRUE(Waiting());
    }
    // RGB of the last frame at a point above the message window.
    std::uint32_t Pixel(int x, int y = 50) {
        std::vector<std::uint32_t> frame(static_cast<std::size_t>(kWidth) * kHeight);
        EXPECT_TRUE(m_graphics->GetDevice()->ReadPixels(m_graphics->GetScreen()->GetRenderTarget(),
                                                        frame.data(), kWidth * 4));
        return frame[static_cast<std::size_t>(y) * kWidth + x] & 0xFFFFFF;
    }
    std::size_t TopCount() {
        std::list<Objects::Object*> top;
        Scene().m_objectManager.GetLayerObjects(24, top);
        return top.size();
    }
    bool Locked() { return Box().m_inputHeld != 0; }
    int Marks() {
        int marks = 0;
        for (const ScenarioTest::ProbeRun& run : ScenarioTest::ProbeRuns())
            marks += run.keyword == "mark" ? 1 : 0;
        return marks;
    }
    // Runs the effect command now, as a script line would.
    int StartEffect(const std::string& utf8Name) {
        Scenario::Element element("effect");
        element.SetAttribute("name", Sjis(utf8Name));
        return Scenario::CommandManager::GetInstance()->GetCommand("effect")->Execute(&Scene(),
                                                                                      &element);
    }
    void WriteCover(int width, int height, std::uint32_t argb) {
        const std::vector<std::uint32_t> pixels(static_cast<std::size_t>(width) * height, argb);
        const std::filesystem::path folder = m_tree.Path() / "Resource/Texture/Effect/画面転換";
        std::filesystem::create_directories(folder);
        ASSERT_TRUE(Platform::SavePng((folder / "黒演出.png").string(), pixels.data(), width,
                                      height, width * 4));
    }

    Drawing::TextureBoard* m_stage = nullptr;  // the stage's quad, owned by its object
};

TEST_F(ExchangeEffectsTest, SlowBlackOutHoldsTheScenarioOverBlackUntilItsEndIsRemoved) {
    PlayOnStage(
        "<effect name=\"ゆっくり暗転\">\n<mark>\n<effect name=\"ゆっくり暗転終了\">\n<mark>\n");
    EXPECT_TRUE(Locked());
    // A second transition while one runs is ignored.
    EXPECT_EQ(StartEffect("フェードアウト開始"), Scenario::kPlaying);
    EXPECT_EQ(TopCount(), 4u) << "black, snapshot, main, start";
    Step(25);
    const std::uint32_t halfway = Pixel(100);
    EXPECT_GT(halfway & 0xFF00, 0x4000u);
    EXPECT_LT(halfway & 0xFF00, 0xC000u);
    EXPECT_EQ(FramesWaiting(), 52 - 25);
    EXPECT_EQ(Pixel(100), kBlack);

    // The commands between run on black, the scene beneath already changed.
    SetStage(0xFF0000FF);
    NextTransition();
    EXPECT_EQ(Marks(), 1);
    EXPECT_EQ(Pixel(100), kBlack);
    EXPECT_TRUE(Locked());
    Step(51);
    EXPECT_TRUE(Waiting());
    EXPECT_TRUE(Locked());
    Step();
    EXPECT_FALSE(Waiting());
    EXPECT_FALSE(Locked());
    EXPECT_EQ(TopCount(), 0u);
    EXPECT_EQ(Pixel(100), kBlue);
    Step();
    EXPECT_EQ(Marks(), 2);
}

TEST_F(ExchangeEffectsTest, ColouredFadeOutCoversInItsColourOrBlack) {
    PlayOnStage(
        "<effect name=\"フェードアウト開始\" argument=\"ff0000\">\n<effect "
        "name=\"フェードアウト終了\">\n"
        "<effect name=\"フェードアウト開始\">\n<effect name=\"フェードアウト終了\">\n"
        "<effect name=\"フェードアウト開始\" argument=\"zz\">\n<effect "
        "name=\"フェードアウト終了\">\n");
    const std::uint32_t covers[] = {0xFF0000u, kBlack, kBlack};
    for (std::size_t i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        if (i > 0) NextTransition();
        EXPECT_EQ(FramesWaiting(), 26);
        EXPECT_EQ(Pixel(100), covers[i]);
        NextTransition();
        Step(13);
        EXPECT_NE(Pixel(100), covers[i]);
        EXPECT_NE(Pixel(100), kGreen);
        EXPECT_EQ(FramesWaiting(), 13);
        EXPECT_EQ(Pixel(100), kGreen);
        EXPECT_EQ(TopCount(), 0u);
    }
}

TEST_F(ExchangeEffectsTest, ColouredFadeInShowsItsColourAtOnceAndItsEndRevealsAFrameLater) {
    PlayOnStage(
        "<effect name=\"フェードイン終了\">\n<effect name=\"フェードイン開始\" "
        "argument=\"0000ff\">\n"
        "<effect name=\"フェードイン終了\">\n<mark>\n");
    // An end without its start finishes at once and draws nothing.
    EXPECT_EQ(FramesWaiting(), 1);
    EXPECT_FALSE(Locked());
    NextTransition();
    EXPECT_EQ(TopCount(), 4u) << "snapshot, colour, main, start";
    EXPECT_EQ(Pixel(100), kBlue);
    SetStage(0xFF000000);  // hidden behind the frozen frame
    EXPECT_EQ(FramesWaiting(), 26);
    EXPECT_EQ(Pixel(100), kGreen);
    NextTransition();
    EXPECT_EQ(FramesWaiting(), 1);
    EXPECT_EQ(TopCount(), 0u);
    EXPECT_EQ(Pixel(100), kBlack);
    EXPECT_FALSE(Locked());
}

struct SweepCase {
    int width;  // of the cover image; 0: none
    int height;
    std::uint32_t cover;
    int revealFrames;
};

class SweepTest : public ExchangeEffectsTest, public testing::WithParamInterface<SweepCase> {};

TEST_P(SweepTest, UncoversTheImageThenTheScene) {
    const SweepCase& c = GetParam();
    if (c.width > 0) WriteCover(c.width, c.height, 0xFF000000 | c.cover);
    PlayOnStage("<effect name=\"フェード開始左から\">\n<effect name=\"フェード終了左から\">\n");
    Step(6);  // the front has passed column 400
    EXPECT_EQ(Pixel(100), c.cover);
    EXPECT_EQ(Pixel(900), kGreen);
    EXPECT_EQ(FramesWaiting(), 13 - 6);
    EXPECT_EQ(Pixel(300), c.cover);
    SetStage(0xFFFF0000);
    NextTransition();
    EXPECT_EQ(FramesWaiting(), c.revealFrames);
    EXPECT_EQ(Pixel(100), 0xFF0000u);
    EXPECT_EQ(TopCount(), 0u);
    EXPECT_FALSE(Locked());
}

// A cover image of the game size, none (a plain black cover), and a smaller one, which is
// swept as far as it goes.
INSTANTIATE_TEST_SUITE_P(Covers, SweepTest,
                         testing::Values(SweepCase{1024, 576, kBlue, 13},
                                         SweepCase{0, 0, kBlack, 13},
                                         SweepCase{512, 288, kBlue, 8}));

TEST_F(ExchangeEffectsTest, RemovingATransitionUnlocksTheWindowAndFreesItsObjectsOnce) {
    PlayOnStage("<effect name=\"フェードアウト開始\">\n<clear target=\"effect\">\n<mark>\n");
    EXPECT_EQ(FramesWaiting(), 26);
    Step();
    EXPECT_EQ(Marks(), 1);
    EXPECT_EQ(TopCount(), 0u);
    EXPECT_FALSE(Locked());
    EXPECT_EQ(Pixel(100), kGreen);

    // The layers cleared under a holding black-out, then the scene's end under another.
    ASSERT_EQ(StartEffect("ゆっくり暗転"), Scenario::kEffectWait);
    Step(60);
    Scene().StartJump();
    EXPECT_EQ(TopCount(), 1u) << "the jump's cover alone";
    EXPECT_EQ(Effects::EffectManager::GetInstance()->GetRunningTransition(), nullptr);
    Conductor().m_mode = 0;
    ASSERT_EQ(StartEffect("フェード開始左から"), Scenario::kEffectWait);
    Step(20);
}

TEST_F(ExchangeEffectsTest, OnlyASceneTransitionStillCoveringHoldsTheScenario) {
    // Both are on the transition list: a plain effect, and the frozen frame, which never
    // finishes but has nothing to cover. Neither holds the scenario, nor the next transition.
    PlayOnStage(
        "<effect name=\"probe\">\n<mark>\n<effect name=\"場面転換\">\n<mark>\n"
        "<effect name=\"フェードアウト開始\">\n<mark>\n");
    Conductor().m_mode = 3;  // skipping waits for transitions too
    for (int i = 0; i < 6 && Marks() < 2; ++i) Step();
    EXPECT_EQ(Marks(), 2);
    EXPECT_TRUE(Waiting());
    EXPECT_EQ(TopCount(), 6u) << "probe, frozen frame, then the fade-out's four";
    SetStage(0xFF0000FF);
    Step();
    // The frozen frame stays in front: green, under the fade-out's first step of black.
    EXPECT_EQ(Pixel(100), 245u * 256);
}

}  // namespace
