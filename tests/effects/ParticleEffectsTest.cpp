/*
 * Tests the particle effects on the fixture's headless scene. They cover the drifting effects'
 * starting ranges and how the seed repeats them, the per-particle state steps, the frame on which
 * each anchored effect removes itself, and placement from the position settings, and they read
 * back one drawn frame as pixels. Most tests set a particle's fields (state, countdown, y, dy) by
 * hand and then call Update directly. Because they skip Frame, the manual clock does not move and
 * no drawing happens. ParticleEffectsTest writes every picture in its SetUp, while
 * ParticlePixelsTest writes them inside its one test.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "drawing/TextureBoard.h"
#include "drawing/Vertex.h"
#include "effects/AnchoredParticleEffects.h"
#include "effects/DriftingParticleEffects.h"
#include "effects/ParticleEffectsFixture.h"
#include "setting/SettingManager.h"

namespace {

using Effects::AnimationParticle;
using EffectsTest::Sjis;

// Tests compare this to 0 for a hidden board and to 255 for a fully shown one.
int Opacity(const Drawing::TextureBoard* board) { return board->m_quad->m_opacity; }

class ParticleEffectsTest : public EffectsTest::ParticleEffectsFixture {
protected:
    void SetUp() override {
        ParticleEffectsFixture::SetUp();
        // Runs after the fixture's SetUp, so every effect a test starts finds its animations and
        // images.
        WritePictures();
    }
    // The particles' (x, y, dx, dy) in order.
    static std::vector<std::vector<float>> Places(const Effects::ParticleEffect& effect) {
        std::vector<std::vector<float>> places;
        // x and y become floats so that all four values compare as one vector in EXPECT_EQ.
        // Because the order follows Particles(), equality means the same draws in the same order.
        for (const auto& p : effect.Particles())
            places.push_back({float(p->x), float(p->y), p->dx, p->dy});
        return places;
    }
};

TEST_F(ParticleEffectsTest, DriftingParticlesStartInTheirRangesFromTheSeed) {
    struct Case {
        const char* name;
        std::size_t count;
        float minX, maxX, minY, maxY, minDx, maxDx, minDy, maxDy;
    };
    for (const Case& c : {
             // These are inclusive bounds. For example, the sparkles' dx of 0 to 0 means they only
             // rise, and confetti starts above the screen at y -800 to -420.
             Case{"キラキラ", 40, 112, 911, 138, 437, 0, 0, -9, -4},
             Case{"桜", 30, 0, 1023, -100, -100, -11, -1, 4, 11},
             Case{"紙ふぶき", 30, 256, 6 * 1024 + 255, -800, -420, -10, -1, 6, 15},
             Case{"ポルターガイスト", 5, -128, 895, 288, 587, 1, 2, -2, -1},
             Case{"常世", 20, -128, 895, 288, 587, 2, 5, -5, -2},
         }) {
        // Reseeding before each case keeps one case's draws from shifting the next case's numbers.
        Utility::SeedRandom(5);
        auto* effect = StartAs<Effects::ParticleEffect>(c.name);
        ASSERT_NE(effect, nullptr) << c.name;
        ASSERT_EQ(effect->Particles().size(), c.count) << c.name;
        for (const auto& place : Places(*effect)) {
            EXPECT_TRUE(place[0] >= c.minX && place[0] <= c.maxX) << c.name << " x " << place[0];
            EXPECT_TRUE(place[1] >= c.minY && place[1] <= c.maxY) << c.name << " y " << place[1];
            EXPECT_TRUE(place[2] >= c.minDx && place[2] <= c.maxDx) << c.name << " dx " << place[2];
            EXPECT_TRUE(place[3] >= c.minDy && place[3] <= c.maxDy) << c.name << " dy " << place[3];
        }
        // The same seed places them again the same way; a restored effect draws new numbers.
        const auto first = Places(*effect);
        Utility::SeedRandom(5);
        const auto* again = StartAs<Effects::ParticleEffect>(c.name);
        EXPECT_EQ(Places(*again), first) << c.name;
        // Nothing reseeds before this third start, so the random sequence continues past the
        // second effect's draws and its places must differ.
        EXPECT_NE(Places(*StartAs<Effects::ParticleEffect>(c.name)), first) << c.name;
        // Clears the scene so the next case counts only its own particles.
        m_effects.RemoveAll();
    }
}

TEST_F(ParticleEffectsTest, SparklesWaitHiddenRiseAndReenterFromTheBottom) {
    auto* kira = StartAs<Effects::KiraEffect>("キラキラ");
    AnimationParticle& sparkle = *kira->Particles()[0];
    // With countdown 2, the first Update leaves the sparkle hidden (opacity 0) and the second
    // starts it (state 1, opacity 255).
    sparkle.countdown = 2;
    kira->Update();
    EXPECT_EQ(Opacity(sparkle.Board()), 0);
    kira->Update();
    EXPECT_EQ(sparkle.state, 1);
    EXPECT_EQ(Opacity(sparkle.Board()), 255);
    // y 3 plus dy -4 gives -1, above the top. The board is drawn there, at -1 - 32, and the
    // particle's y then wraps to the bottom at 576.
    sparkle.y = 3;
    sparkle.dy = -4;
    kira->Update();
    EXPECT_EQ(sparkle.Board()->m_y, -1 - 32) << "centred as a 64 x 64 frame";
    EXPECT_EQ(sparkle.y, 576);

    // The test pins these mappings: an empty name and 主人公 both give LoveUp01, and an unknown name
    // gives a file name with .png.
    EXPECT_EQ(Effects::KiraEffect::AnimationName(""), "LoveUp01");
    EXPECT_EQ(Effects::KiraEffect::AnimationName(Sjis("主人公")), "LoveUp01");
    EXPECT_EQ(Effects::KiraEffect::AnimationName(Sjis("ユイ")), "LoveCH02");
    EXPECT_EQ(Effects::KiraEffect::AnimationName(Sjis("だれか")), "koukan_up_ch01.png");
}

TEST_F(ParticleEffectsTest, FallingPiecesRecycleOnlyPastTheScreenAtTheirScale) {
    auto* sakura = StartAs<Effects::SakuraEffect>("桜");
    AnimationParticle& petal = *sakura->Particles()[0];
    petal.state = 1;
    // At scale 0.2, the test expects y 2880 (576 / 0.2) to be kept and the next step past it to
    // send the petal back to y -100.
    petal.Board()->m_scale = 0.2f;
    petal.y = 2870;
    petal.dy = 10;
    sakura->Update();
    EXPECT_EQ(petal.y, 2880);
    EXPECT_EQ(petal.animation->m_y, 2880.0f) << "the object position moves";
    // The position lives on the animation object, not on the board, whose m_y keeps its starting
    // -100.
    EXPECT_EQ(petal.Board()->m_y, -100) << "the board stays";
    sakura->Update();
    EXPECT_EQ(petal.y, -100);
    // A recycled petal draws a new x in [200, 1224).
    EXPECT_TRUE(petal.x >= 200 && petal.x < 1224) << petal.x;

    auto* confetti = StartAs<Effects::ConfettiEffect>("紙ふぶき");
    for (std::size_t i = 0; i < confetti->Particles().size(); ++i) {
        const AnimationParticle& piece = *confetti->Particles()[i];
        // Alternate pieces use different dx ranges: odd indexes -10 to -6, even indexes -9 to -1.
        EXPECT_TRUE(i % 2 ? piece.dx >= -10 && piece.dx <= -6 : piece.dx >= -9 && piece.dx <= -1)
            << i << ": " << piece.dx;
        // The first vertex colour of each piece's board must be one of these seven opaque colours.
        const std::set<std::uint32_t> colours{0xFFFF3232, 0xFF32FF32, 0xFF3232FF, 0xFFFFFFFF,
                                              0xFFFFFF32, 0xFF32FFFF, 0xFFFF32FF};
        EXPECT_TRUE(colours.contains(piece.Board()->m_quad->m_colors[0])) << i;
    }
}

TEST_F(ParticleEffectsTest, PoltergeistVeilShowsElevenUpdatesThenRests) {
    auto* poltergeist = StartAs<Effects::PoltergeistEffect>("ポルターガイスト");
    std::vector<int> veil;
    // The 13 updates cover the eleven with the veil shown plus two after it goes out.
    for (int i = 0; i < 13; ++i) {
        poltergeist->Update();
        veil.push_back(Opacity(poltergeist->m_light.get()));
    }
    EXPECT_EQ(veil,
              (std::vector<int>{128, 128, 128, 128, 128, 128, 128, 128, 128, 128, 128, 0, 0}));
    EXPECT_EQ(poltergeist->m_lightState, 1);
    // The lower bound is one below 10 because one more update follows after the veil went out.
    EXPECT_TRUE(poltergeist->m_lightCountdown >= 10 - 1 && poltergeist->m_lightCountdown < 110);

    // An orb leaving the top hides, waits 60 updates and rises again from lower down.
    AnimationParticle& orb = *poltergeist->Particles()[0];
    // The orb rises from y 1 by 2 and passes the top, so the next Update must hide it.
    orb.state = 2;
    orb.y = 1;
    orb.dy = -2;
    poltergeist->Update();
    EXPECT_EQ(orb.state, 0);
    EXPECT_EQ(orb.countdown, 60);
    EXPECT_EQ(Opacity(orb.Board()), 0);
    // The new y is redrawn in (276, 576], the lower part of the screen.
    EXPECT_TRUE(orb.y > 276 && orb.y <= 576) << orb.y;
}

// Frames from creation to removal, and what shows meanwhile.
TEST_F(ParticleEffectsTest, AnchoredEffectsEndOnTheirFrames) {
    struct Case {
        const char* name;
        const char* position;
        const char* argument;
        int gone;  // -1: still there after 130 frames
    };
    for (const Case& c : {
             Case{"攻撃ヒット殴る", "立ち絵中", "", 57},  // three cells of 300 ms at 16 ms a frame
             Case{"オーラ", "立ち絵左", "暗転", 123},
             Case{"オーラ", "立ち絵左", "暗転する", -1},
             Case{"キャラ上昇", "立ち絵右", "", 61},
             Case{"キャラ上昇アイコン", "", "", 112},
         }) {
        const Effects::Effect* effect = Start(c.name, c.position, c.argument);
        // FramesUntilGone counts from the creation frame. The expected -1 holds for the aura whose
        // argument is 暗転する rather than exactly 暗転, which outlasts 130 frames.
        EXPECT_EQ(FramesUntilGone(effect, 130), c.gone) << c.name << " " << c.argument;
        // Clears the scene before the next case starts its effect.
        m_effects.RemoveAll();
    }
}

TEST_F(ParticleEffectsTest, AuraDarkensToHalfAndFades) {
    m_settings.m_positionSetting.characterLeft = {300, 0};
    auto* aura = StartAs<Effects::OuraEffect>("オーラ", "立ち絵左", "暗転");
    const AnimationParticle& glow = *aura->Particles()[0];
    // 300 - 128 centres the aura's 256-wide cell on the left anchor.
    EXPECT_EQ(glow.Board()->m_x, 300 - 128);
    EXPECT_EQ(glow.Board()->m_blendMode, 1);
    int darkest = 0;
    // After 112 updates, the darkening has peaked at 128 and the glow has ended in state 3,
    // hidden.
    for (int i = 0; i < 112; ++i) {
        aura->Update();
        darkest = std::max(darkest, Opacity(aura->m_darkeningBoard.get()));
    }
    EXPECT_EQ(darkest, 128);
    EXPECT_EQ(glow.state, 3);
    EXPECT_EQ(Opacity(glow.Board()), 0);

    auto* plain = StartAs<Effects::OuraEffect>("オーラ", "立ち絵左", "");
    // Without the 暗転 argument, no darkening board is made.
    EXPECT_EQ(plain->m_darkeningBoard, nullptr);
}

TEST_F(ParticleEffectsTest, RisingHeartsAndEmblemFollowTheirAnchors) {
    m_settings.m_positionSetting.characterRight = {700, 0};
    auto* hearts = StartAs<Effects::CharaUpEffect>("キャラ上昇", "立ち絵右");
    ASSERT_EQ(hearts->Particles().size(), 20u);
    for (const auto& heart : hearts->Particles()) {
        // Each heart starts within 100 of the right anchor at 700 and moves away from it: those
        // left of 700 have dx <= 0, the others dx >= 0.
        EXPECT_TRUE(heart->x >= 600 && heart->x < 800) << heart->x;
        EXPECT_TRUE(heart->x < 700 ? heart->dx <= 0 : heart->dx >= 0) << heart->x;
    }

    // Each position maps to a vertical centre: 中 to 244, 左 to 64 and an empty position to 180. The
    // emblem's top is that centre minus 40.
    for (const auto& [position, centre] : {std::pair{"中", 244}, {"左", 64}, {"", 180}}) {
        auto* icon = StartAs<Effects::CharaUpIconEffect>("キャラ上昇アイコン", position, "だれか");
        ASSERT_NE(icon, nullptr) << "an unknown name shows the first emblem";
        icon->Update();
        EXPECT_EQ(icon->m_icon->board->m_y, centre - 40) << position;
        // x is the same, 1020 - 98, for every position; only y follows the position.
        EXPECT_EQ(icon->m_icon->board->m_x, 1020 - 98);
        EXPECT_EQ(icon->Particles()[0]->state, 1) << "the first sparkle starts at once";
        EXPECT_EQ(icon->Particles()[1]->state, 2);
    }
}

}  // namespace

namespace {

// This fixture's SetUp writes no pictures, so each test writes them itself.
class ParticlePixelsTest : public EffectsTest::ParticleEffectsFixture {};

TEST_F(ParticlePixelsTest, HitBurstShowsAtItsAnchorWhilePlaying) {
    WritePictures();
    // The hit burst centres on x 512 here, so red shows at (512, 256) and not at x 100.
    m_settings.m_positionSetting.characterCenter = {512, 0};
    Start("攻撃ヒット殴る", "立ち絵中");
    // One Frame advances the clock 16 ms, updates and draws before the frame is read back.
    Frame();
    const auto frame = ReadFrame();
    EXPECT_NE(DrawingTest::Red(At(frame, 512, 256)), 0u);
    EXPECT_EQ(DrawingTest::Red(At(frame, 100, 256)), 0u);
}

}  // namespace
