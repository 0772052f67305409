/*
 * Tests the image effects on the particle fixture: the rule-driven transition, the wave rings, the
 * silhouettes and the opening eye. Each test starts an effect by its script name, then drives it
 * either through whole frames or by calling Update on it directly. It then reads back the alpha of
 * the effect's own textures or the positions and states of its boards. Bad arguments are checked
 * to end the effect at once, with one exact log line.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "drawing/TextureBoard.h"
#include "drawing/TextureBoardManager.h"
#include "drawing/Vertex.h"
#include "effects/HadouEffect.h"
#include "effects/OpeningEyeEffect.h"
#include "effects/ParticleEffectsFixture.h"
#include "effects/SilhouetteEffect.h"
#include "effects/TransitionEffect.h"
#include "platform/gpu.h"

namespace {

using EffectsTest::Sjis;

// Adds the pictures these effects read to the particle fixture, and two readers that lock a
// texture, take the alpha byte of 4-byte texels addressed through the row pitch, and unlock it
// again.
class ImageEffectsTest : public EffectsTest::ParticleEffectsFixture {
protected:
    void SetUp() override {
        ParticleEffectsFixture::SetUp();
        WritePictures();
    }
    // How many texels of the texture are not fully transparent.
    static int Visible(Platform::GpuTexture& texture) {
        // The lock is held for the whole walk and released before returning, so the effect can
        // lock the texture again on its next update.
        const auto locked = texture.Lock();
        int visible = 0;
        for (int y = 0; y < texture.GetHeight(); ++y)
            for (int x = 0; x < texture.GetWidth(); ++x)
                visible += locked.bits[y * locked.pitch + x * 4 + 3] != 0;
        texture.Unlock();
        return visible;
    }
    static int Alpha(Platform::GpuTexture& texture, int x, int y) {
        const auto locked = texture.Lock();
        const int alpha = locked.bits[y * locked.pitch + x * 4 + 3];
        texture.Unlock();
        return alpha;
    }
};

// Each case either logs exactly its own message, followed by CRLF, and is gone before any frame,
// or runs on without logging.
TEST_F(ImageEffectsTest, BadArgumentsAreReportedOnceAndEndTheEffectAtOnce) {
    struct Case {
        const char* name;
        const char* argument;
        const char* message;  // empty: ends without a message of its own
    };
    for (const Case& c : {
             // The cases are the counts of fields, the ranges of speed, threshold, interval and
             // repeats, the letter case of the mode, and a speed of 2^32 + 1, which is still
             // reported out of range rather than taken as 1.
             Case{"トランジション", "picture;rule;10;32", "トランジション：引数の数が不正です"},
             Case{"トランジション", "picture;rule;0;129;Show",
                  "トランジション：速度は1～100の間で指定してください。"},
             Case{"トランジション", "picture;rule;100;129;Show",
                  "トランジション：閾値は1～128の間で指定してください。"},
             Case{"トランジション", "picture;rule;10;32;show",
                  "トランジション：モードの指定が不正です。"},
             Case{"トランジション", "picture;;rule;;10;;32;Show", ""},
             Case{"波動", "100;1000", "波動：引数の数が不正です"},
             Case{"波動", "99;1000;1", "波動：間隔100～5000(ms)の間で指定してください。"},
             Case{"波動", "100;0;1", "波動：速度は1～1000の間で指定してください。"},
             Case{"波動", "100;4294967297;1", "波動：速度は1～1000の間で指定してください。"},
             Case{"波動", "5000;1000;101", "波動：繰り返し回数は1～100の間で指定してください。"},
         }) {
        // The log is cleared and the effects removed in every pass, so lines and effects from one
        // case never count in the next.
        ClearLog();
        const Effects::Effect* effect = Start(c.name, "", c.argument);
        if (*c.message) {
            EXPECT_EQ(FramesUntilGone(effect, 1), 0) << c.argument;
            EXPECT_EQ(Log(), Sjis(c.message) + "\r\n") << c.argument;
        } else {
            // Here -1 means the effect was still present after the one frame allowed: empty fields
            // are dropped, so the argument parses as valid.
            EXPECT_EQ(FramesUntilGone(effect, 1), -1) << c.argument << " runs: empty fields drop";
            EXPECT_EQ(Log(), "");
        }
        m_effects.RemoveAll();
    }
}

TEST_F(ImageEffectsTest, TransitionCoversItsOwnCopyOfThePicture) {
    // Another board shows the same picture, sharing its texture by path.
    const std::string path =
        m_files.GetPath(IO::FileManager::Texture) + Sjis("Effect\\トランジション\\picture.png");
    // The board is held for the whole test so the shared texture stays loaded while the effect
    // works.
    Objects::BoardPtr other(m_boards->CreateImageBoard(path));
    ASSERT_NE(other, nullptr);

    auto* hide =
        StartAs<Effects::TransitionEffect>("トランジション", "", "picture;rule;40;64;Hide");
    ASSERT_NE(hide, nullptr);
    Platform::GpuTexture& own = *hide->m_board->GetD3DTexture();
    // The effect must work on a texture of its own; if it wrote into the shared one, the check on
    // the other board below would see the holes.
    ASSERT_NE(&own, other->GetD3DTexture());
    // Rule value 0 in the first column: 15 of 16 columns show at first.
    EXPECT_EQ(Visible(own), 15 * 16);
    std::vector<int> coverage;
    // Coverage is recorded before each frame, so the first entry is the state at the start and the
    // last is the state after the final frame that still held the effect.
    while (Present(hide)) {
        coverage.push_back(Visible(own));
        Frame();
    }
    ASSERT_GE(coverage.size(), 3u);
    EXPECT_LT(coverage[coverage.size() / 2], 15 * 16);
    EXPECT_GT(coverage[coverage.size() / 2], 0);
    EXPECT_EQ(coverage.back(), 0) << "the whitest texels are hidden too";
    for (int x = 0; x < 16; ++x) EXPECT_EQ(Alpha(*other->GetD3DTexture(), x, 3), 255) << x;
    // A board made afterwards from the same path must still see the untouched picture.
    Objects::BoardPtr later(m_boards->CreateImageBoard(path));
    EXPECT_EQ(Alpha(*later->GetD3DTexture(), 15, 15), 255);
}

TEST_F(ImageEffectsTest, TransitionRevealsEveryTexelAndClipsToTheSmallerImage) {
    // The rule image is 8 x 4 with every value 0, smaller than the picture, so only that corner is
    // affected.
    WriteRule("small", 8, 4, [](int, int) { return 0; });
    auto* show =
        StartAs<Effects::TransitionEffect>("トランジション", "", "picture;small;100;8;Show");
    Platform::GpuTexture& own = *show->m_board->GetD3DTexture();
    EXPECT_EQ(Alpha(own, 0, 0), 0) << "rule value 0 inside the rule image";
    EXPECT_EQ(Alpha(own, 8, 0), 255) << "right of the rule image";
    EXPECT_EQ(Alpha(own, 0, 4), 255) << "below it";
    const int frames = FramesUntilGone(show, 20);
    // At speed 100 the threshold goes 100, 200, 300, passing 255 on the third step, and the fourth
    // step removes the effect.
    EXPECT_EQ(frames, 4) << "three steps of 100 to 255, and one that finds nothing left";
}

// Without its rule the transition has nothing to go by: it says so once and is gone in the
// frame it was started, so its picture is never drawn whole.
TEST_F(ImageEffectsTest, TransitionWithoutItsRuleEndsBeforeItsPictureIsDrawn) {
    for (const char* mode : {"Show", "Hide"}) {
        SCOPED_TRACE(mode);
        ClearLog();
        const Effects::Effect* effect =
            Start("トランジション", "", std::string("picture;nothing;40;64;") + mode);
        EXPECT_EQ(FramesUntilGone(effect, 2), 0);
        const std::string log = Log();
        // Equal first and last positions allow at most one "<effect>" line, and the next check
        // makes it exactly one.
        EXPECT_EQ(log.find("<effect>"), log.rfind("<effect>")) << log;
        EXPECT_NE(log.find("<effect>"), std::string::npos) << log;
        EXPECT_NE(log.find("rule image nothing"), std::string::npos) << log;
    }
}

TEST_F(ImageEffectsTest, WaveRingsGrowFromTheCentreAndEndWithTheLast) {
    // The game picture, not the back buffer: in full screen that is the desktop's size.
    for (const bool fullScreen : {false, true}) {
        SCOPED_TRACE(fullScreen ? "full screen 1920 x 1080" : "window");
        // The desktop is fixed at 1920 x 1080, so in full screen the back buffer differs from the
        // game picture.
        Platform::ManualDesktopSize desktop({1920, 1080});
        if (fullScreen) {
            ASSERT_EQ(m_graphics->SetFullScreenParameters(), 1);
        }
        auto* one = StartAs<Effects::HadouEffect>("波動", "", "100;1000;1");
        one->Update();
        ASSERT_EQ(one->m_rings.size(), 1u);
        // This is the centre of the 1024 x 576 game picture, less half of a 100-pixel ring, in
        // both modes.
        EXPECT_EQ(one->m_rings[0]->m_x, 512 - 50);
        EXPECT_EQ(one->m_rings[0]->m_y, 288 - 50);
        int updates = 1;
        while (!one->IsFinished() && updates < 100) {
            one->Update();
            ++updates;
            if (!one->m_rings.empty()) {
                EXPECT_FLOAT_EQ(one->m_rings[0]->m_scale, float(updates));
            }
        }
        // The scale equals the update count: 100 x 15 = 1500 is still within 1536, while 100 x 16
        // = 1600 passes it.
        EXPECT_EQ(updates, 16) << "dropped at scale 16, when 100 x its scale first passes 1536";
        // Restoring windowed parameters keeps the next pass and the next test from starting in
        // full screen.
        m_graphics->SetWindowedParameters();
    }

    // One ring per interval, the two pictures in turn, at most the repeat count.
    auto* three = StartAs<Effects::HadouEffect>("波動", "", "100;1;3");
    // With an interval of 100 ms and 40 frames, the repeat count of 3 is what stops further rings.
    for (int i = 0; i < 40; ++i) Frame();
    EXPECT_EQ(three->m_ringsMade, 3);
    ASSERT_EQ(three->m_rings.size(), 3u);
    EXPECT_NE(three->m_rings[0]->m_texture, three->m_rings[1]->m_texture);
    EXPECT_EQ(three->m_rings[0]->m_texture, three->m_rings[2]->m_texture);
}

TEST_F(ImageEffectsTest, SilhouettesFadeInLeftRightThenCentreAndStay) {
    // A known argument selects kind 1; an unknown name such as "だれか" gives kind 0.
    auto* soldiers = StartAs<Effects::SilhouetteEffect>("シルエット", "", "兵士");
    EXPECT_EQ(soldiers->m_kind, 1);
    EXPECT_EQ(soldiers->m_figures[0]->board->m_y, 0);
    auto* wolves = StartAs<Effects::SilhouetteEffect>("シルエット", "", "狼");
    EXPECT_EQ(wolves->m_figures[1]->board->m_y, 64);
    EXPECT_EQ(wolves->m_figures[1]->board->m_x, 256);
    EXPECT_EQ(StartAs<Effects::SilhouetteEffect>("シルエット", "", "だれか")->m_kind, 0);

    // The update in which each figure (A, B, C) is fully shown and holds, and the one in
    // which all three rest.
    int shown[3] = {0, 0, 0};
    int resting = 0;
    // Update is called directly, so the effect is never removed in between and every state change
    // is seen at its exact update.
    for (int update = 1; update <= 400; ++update) {
        wolves->Update();
        for (int i = 0; i < 3; ++i)
            if (!shown[i] && wolves->m_figures[i]->state == Effects::SilhouetteFigure::kHolding)
                shown[i] = update;
        if (!resting && wolves->m_figures[1]->state == Effects::SilhouetteFigure::kIdle && shown[1])
            resting = update;
    }
    EXPECT_EQ(shown[0], 52);
    EXPECT_EQ(shown[2], 103) << "C starts in the update that A ends";
    EXPECT_EQ(shown[1], 153);
    EXPECT_EQ(resting, 183);
    EXPECT_EQ(wolves->m_figures[1]->board->m_quad->m_opacity, 255);
    EXPECT_FALSE(wolves->IsFinished());
    for (const auto& figure : wolves->m_figures) EXPECT_EQ(figure->state, 5);
}

TEST_F(ImageEffectsTest, EyeOpensSettlesAndSlidesAwayIn313Updates) {
    auto* eye = StartAs<Effects::OpeningEyeEffect>("目を開く");
    std::vector<int> topY;
    int updates = 0;
    int peak = 0;
    while (!eye->IsFinished() && updates < 400) {
        eye->Update();
        ++updates;
        topY.push_back(eye->m_top->m_y);
        // Multiplying by the phase test keeps only the bottom lid's positions from phase 2 in the
        // peak.
        peak = std::max(peak, eye->m_bottom->m_y * (eye->m_phase == 2));
        if (updates == 39) {
            EXPECT_EQ(eye->m_top->m_quad->m_opacity, 248);
        }
    }
    EXPECT_EQ(updates, 313);
    EXPECT_EQ(peak, 199);
    // Phase 3 starts at update 251 with the lids where t = 180 left them.
    EXPECT_EQ(topY[250], -28);
    EXPECT_EQ(topY[251], -9);
    EXPECT_EQ(topY[310], -576);
}

}  // namespace
