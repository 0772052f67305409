/*
 * Tests three effects that the fixture starts by name: the gate, which plays a movie and then
 * shows stills; the background lamps, read from an andon table; and the cigarette smoke, cut into
 * strips. SetUp adds the lamp table to the game database before each test. WritePictures must run
 * before an effect is started if that effect should find its pictures. Movie frames advance only
 * while Await plays the driver. The last test starts each effect with no pictures written and
 * expects it to end at once with one log line.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "drawing/MovieFiles.h"
#include "drawing/TextureBoard.h"
#include "effects/BgLampEffect.h"
#include "effects/CigaretteEffect.h"
#include "effects/SolidPictureFixture.h"
#include "effects/TokoyoKaimonEffect.h"
#include "platform/movie_driver.h"

namespace {

using DrawingTest::Blue;
using DrawingTest::Green;
using DrawingTest::Red;
using EffectsTest::Sjis;

// Colour painted into the generated alpha movie, read back at the movie quad's top-left pixel
// (192, 50).
constexpr std::uint32_t kMovieColour = 0x20C040;

class MovieLampSmokeEffectsTest : public EffectsTest::SolidPictureFixture {
protected:
    void SetUp() override {
        SolidPictureFixture::SetUp();
        // Three rows belong to the background '夜', and only two of those are kept, because the
        // third uses the refused pattern 3. The '朝' row is never selected. Sizes 140 and 280 come
        // out as scales 0.5 and 1.0.
        TestSupport::Exec(m_databases.m_gameData,
                          "CREATE TABLE andon (bgname TEXT, image INTEGER, x INTEGER, y INTEGER, "
                          "size INTEGER, unused INTEGER, flicker INTEGER, pattern INTEGER, "
                          "alpha INTEGER, red INTEGER, green INTEGER, blue INTEGER);"
                          "INSERT INTO andon VALUES "
                          "('夜', 1, 100, 50, 140, 0, 1, 2, 255, 255, 128, 0),"
                          "('夜', 2, 400, 50, 280, 0, 0, 0, 255, 0, 255, 255),"
                          "('夜', 1, 700, 50, 280, 0, 1, 3, 255, 255, 255, 255),"
                          "('朝', 1, 0, 0, 280, 0, 1, 0, 255, 255, 255, 255);");
    }
    // Still sizes fix the centred positions: 64 wide gives x 512 - 32 and 32 wide gives 512 - 16.
    // The smoke picture is 40 by 255, and the smoke test reads a pixel's row back from green and
    // its column from blue.
    void WritePictures() {
        WriteSolid("常世開門/last01.png", 64, 32, 0xFFFF0000);
        WriteSolid("常世開門/last02.png", 32, 16, 0xFF0000FF);
        WriteSolid("背景行灯/fire01.png", 64, 64, 0xFFFFFFFF);
        WriteSolid("背景行灯/fire02.png", 64, 64, 0xFFFFFFFF);
        WritePicture("Resource/Texture/Effect/タバコ/smoke_02.png", 40, 255);
    }
    // Plays the movies on the test's time until the condition holds (ten seconds at most).
    template <typename Condition>
    bool Await(Condition condition) {
        // The condition is tested before each step, so one that already holds plays nothing; the
        // final call reports whether it held when the loop stopped.
        for (int i = 0; i < 2000 && !condition(); ++i)
            m_movies.Play(Platform::MovieDriver::kStepSeconds);
        return condition();
    }
    static bool FrameArrived(Objects::MovieBoard& movie) {
        // The frame lock keeps the driver from writing the texture while it is read; a nonzero
        // fourth byte of the first texel counts as an arrived frame.
        std::lock_guard held(movie.m_frameLock);
        const auto rect = movie.m_quad->GetD3DTexture()->Lock();
        const bool arrived = rect.bits[3] != 0;
        movie.m_quad->GetD3DTexture()->Unlock();
        return arrived;
    }
    // Drops the alpha byte so comparisons use colour only.
    static std::uint32_t Rgb(std::uint32_t pixel) { return pixel & 0xFFFFFF; }

    // Movies advance through this driver's Play, called from Await with its fixed step.
    Platform::MovieDriver m_movies;
};

TEST_F(MovieLampSmokeEffectsTest, GateWithoutItsMovieShowsItsStillsFromTheFirstFrame) {
    WritePictures();
    auto* gate = StartAs<Effects::TokoyoKaimonEffect>("常世開門", "", "nomovie");
    ASSERT_NE(gate, nullptr);
    EXPECT_EQ(gate->m_layer, 2);
    // Each still is centred on x 512: 512 - 64 / 2 = 480.
    EXPECT_EQ(gate->m_still1->m_x, 512 - 32);
    EXPECT_EQ(gate->m_still2->m_x, 512 - 16);
    EXPECT_EQ(gate->m_still2->m_y, 50);
    Frame();
    EXPECT_EQ(Effects::BoardOpacity(gate->m_still1.get()), 255);
    EXPECT_EQ(Effects::BoardOpacity(gate->m_still2.get()), 153) << "102 + 51 |cos 0|";
    const auto frame = Picture();
    EXPECT_EQ(Rgb(At(frame, 480, 70)), 0xFF0000u);
    EXPECT_NEAR(Blue(At(frame, 500, 55)), 153, 2);
    EXPECT_NEAR(Red(At(frame, 500, 55)), 102, 2);
    // A quarter period later the second still is at its faintest.
    for (int i = 0; i < 156; ++i) gate->Update();
    // At a quarter period the cosine is 0, so only the base 102 is left.
    EXPECT_EQ(Effects::BoardOpacity(gate->m_still2.get()), 102);
    EXPECT_FALSE(gate->IsFinished());
}

TEST_F(MovieLampSmokeEffectsTest, GateDrawsOnlyItsMovieUntilTheStreamHasEnded) {
    WritePictures();
    ASSERT_TRUE(
        DrawingTest::MakeAlphaMovie(m_folder.Path() / "Resource/Movie/tokoya.dat", kMovieColour));
    auto* gate = StartAs<Effects::TokoyoKaimonEffect>("常世開門");
    ASSERT_NE(gate, nullptr);
    ASSERT_NE(gate->m_movie.m_quad, nullptr);
    // The movie quad is centred on 512 as well, 320 to its left.
    EXPECT_EQ(gate->m_movie.m_quad->m_x, 512 - 320);
    EXPECT_EQ(gate->m_movie.m_quad->m_y, 50);
    // Update after the frame arrives so the effect draws the frame it now holds.
    ASSERT_TRUE(Await([&] { return FrameArrived(gate->m_movie); }));
    gate->Update();
    auto frame = Picture();
    EXPECT_EQ(Rgb(At(frame, 192, 50)), kMovieColour);
    EXPECT_EQ(Rgb(At(frame, 530, 70)), 0u) << "the still is not drawn under the movie's clear half";

    ASSERT_TRUE(Await([&] { return gate->m_movie.m_renderer.IsEndOfStream(); }));
    // The Update after end of stream sets m_movieDone; from then on the stills are drawn and the
    // movie is not.
    gate->Update();
    EXPECT_TRUE(gate->m_movieDone);
    frame = Picture();
    EXPECT_EQ(Rgb(At(frame, 192, 50)), 0u) << "the movie is no longer drawn";
    EXPECT_EQ(Rgb(At(frame, 530, 70)), 0xFF0000u);
}

TEST_F(MovieLampSmokeEffectsTest, GateWhoseMovieCannotBeOpenedEndsWithALogLine) {
    WritePictures();
    ClearLog();
    auto* gate = Start("常世開門");
    // No movie file is written, so opening fails: the gate is gone in its starting frame, and its
    // single log line names the movie.
    EXPECT_EQ(FramesUntilGone(gate, 2), 0);
    EXPECT_EQ(EffectLines(), 1);
    EXPECT_NE(Log().find("tokoya"), std::string::npos) << Log();
}

TEST_F(MovieLampSmokeEffectsTest, LampsComeFromTheLampTableAndFlickerWithinTheirPattern) {
    WritePictures();
    ClearLog();
    auto* lamps = StartAs<Effects::BgLampEffect>("背景行灯", "", "夜");
    ASSERT_NE(lamps, nullptr);
    EXPECT_EQ(lamps->m_layer, 2);
    ASSERT_EQ(lamps->m_lamps.size(), 2u) << "the row with pattern 3 is refused";
    EXPECT_EQ(EffectLines(), 1);
    EXPECT_NE(Log().find("lamp pattern 3"), std::string::npos) << Log();
    const Effects::BgLampEffect::Lamp& flickering = lamps->m_lamps[0];
    const Effects::BgLampEffect::Lamp& steady = lamps->m_lamps[1];
    EXPECT_EQ(flickering.board->m_x, 100);
    // Scale is size / 280, so 140 gives 0.5; blend mode 1 makes the lamp add to what lies below,
    // as the colour checks show.
    EXPECT_FLOAT_EQ(flickering.board->m_scale, 0.5f);
    EXPECT_EQ(flickering.board->m_blendMode, 1);
    EXPECT_FLOAT_EQ(steady.board->m_scale, 1.0f);

    // Tinted by the row's colour and added to what lies below, each at its own size.
    auto frame = Picture();
    // The lamp box spans 100 to 164 with centre (132, 82); scaled by 0.5 it covers 116 to 147. So
    // 132 shows white tinted by (255, 128, 0), and 114 stays black.
    EXPECT_EQ(Rgb(At(frame, 132, 82)), 0xFF8000u);
    EXPECT_EQ(Rgb(At(frame, 114, 82)), 0u) << "half of 64 around its centre";
    // The steady lamp is full size at (400, 50), tinted (0, 255, 255).
    EXPECT_EQ(Rgb(At(frame, 401, 51)), 0x00FFFFu);

    // Pattern 2: down by 8 until below 100, up by 8 until 150 or more, and so on.
    std::vector<int> opacities;
    for (int i = 0; i < 60; ++i) {
        lamps->Update();
        opacities.push_back(Effects::BoardOpacity(flickering.board.get()));
        EXPECT_EQ(Effects::BoardOpacity(steady.board.get()), 255);
    }
    // Trace of pattern 2: 255 - 8 = 247 after one update, then 255 - 8 x 20 = 95 at index 19,
    // which is below 100 and turns the lamp upward. Then 95 + 8 x 7 = 151 at index 26, which is at
    // least 150, and back down to 143.
    EXPECT_EQ(opacities[0], 247);
    EXPECT_EQ(opacities[19], 95);
    EXPECT_EQ(opacities[26], 151);
    EXPECT_EQ(opacities[27], 143);
    EXPECT_EQ(*std::min_element(opacities.begin(), opacities.end()), 95);
    EXPECT_EQ(*std::max_element(opacities.begin() + 20, opacities.end()), 151);
    frame = Picture();
    const int now = opacities.back();
    EXPECT_NEAR(Red(At(frame, 132, 82)), now, 2);
    // Green carries the row's 128 scaled by the current opacity.
    EXPECT_NEAR(Green(At(frame, 132, 82)), now * 128 / 255, 2);

    // No rows, or no name: nothing shown, and the effect stays until cleared.
    for (const char* background : {"昼", ""}) {
        auto* none = StartAs<Effects::BgLampEffect>("背景行灯", "", background);
        EXPECT_TRUE(none->m_lamps.empty());
        // -1 means the effect was still held after two frames.
        EXPECT_EQ(FramesUntilGone(none, 2), -1);
    }
}

// A channel of a row outside 0..255 stays within its own byte.
TEST(LampRowColourTest, EachChannelIsHeldToItsByte) {
    struct Case {
        int alpha, red, green, blue;
        std::uint32_t colour;
    };
    // Every channel is clamped into 0..255 and packed as ARGB: 256, 300 and 999 become 255, while
    // -1 and -5 become 0. That is why an alpha of -1 yields 0x00 in the top byte.
    for (const Case& c : {Case{255, 255, 128, 0, 0xFFFF8000u}, Case{255, 0, 256, 0, 0xFF00FF00u},
                          Case{255, 10, 20, -1, 0xFF0A1400u}, Case{300, -5, 0, 999, 0xFF0000FFu},
                          Case{-1, 1, 2, 3, 0x00010203u}}) {
        Effects::BgLampEffect::LampRow row;
        row.alpha = c.alpha;
        row.red = c.red;
        row.green = c.green;
        row.blue = c.blue;
        EXPECT_EQ(row.Colour(), c.colour)
            << c.alpha << " " << c.red << " " << c.green << " " << c.blue;
    }
}

TEST_F(MovieLampSmokeEffectsTest, SmokeIsCutIntoStripsThatSwayOneFrameApartAndRise) {
    WritePictures();
    auto* smoke = StartAs<Effects::CigaretteEffect>("タバコ");
    ASSERT_NE(smoke, nullptr);
    EXPECT_EQ(smoke->m_layer, 16);
    // 255 rows in strips of ten make 25 full strips (250 rows); the 5 rows left over are dropped.
    ASSERT_EQ(smoke->m_strips.size(), 25u) << "255 rows: the last 5 make no strip";
    constexpr int kUpdates = 45;
    for (int i = 0; i < kUpdates; ++i) smoke->Update();
    const auto frame = Picture();
    for (const int k : {5, 10, 24}) {
        SCOPED_TRACE(k);
        // Strip k starts k updates later than strip 0. For k = 10: phase 35, x = int(15 sin(35 /
        // 30)) = int(13.79) = 13, and y = 100 - 45 = 55.
        const int phase = kUpdates - k;
        EXPECT_EQ(smoke->m_phases[static_cast<std::size_t>(k)], phase);
        const int x = static_cast<int>(15.0f * std::sin(static_cast<float>(phase) / 30.0f));
        // Each strip starts at 10k and rises one pixel per update.
        const int y = 10 * k - kUpdates;
        EXPECT_EQ(smoke->m_strips[static_cast<std::size_t>(k)]->m_x, x);
        EXPECT_EQ(smoke->m_strips[static_cast<std::size_t>(k)]->m_y, y);
        // The strip shows its own ten rows of the picture from its sway on.
        const std::uint32_t pixel = At(frame, x + 5, y + 3);
        EXPECT_EQ(Green(pixel), static_cast<std::uint32_t>(10 * k + 3));
        EXPECT_EQ(Blue(pixel), 5u);
    }
    EXPECT_EQ(Rgb(At(frame, 20, 250 - kUpdates + 2)), 0u) << "row 252 is not shown";
}

TEST_F(MovieLampSmokeEffectsTest, EveryEffectWithoutItsPictureEndsAtOnceWithOneLogLine) {
    struct Case {
        const char* name;
        const char* argument;
    };
    // No pictures are written here, so every effect, including the gate with its "nomovie"
    // argument, has to give up in its first frame.
    for (const Case& c : {Case{"夢世界", ""}, Case{"黒い霧", ""}, Case{"砂煙", ""}, Case{"雨", ""},
                          Case{"雨ふりはじめ", ""}, Case{"疾走", ""}, Case{"常世開門", "nomovie"},
                          Case{"背景行灯", "夜"}, Case{"タバコ", ""}}) {
        SCOPED_TRACE(c.name);
        ClearLog();
        auto* effect = Start(c.name, "", c.argument);
        ASSERT_NE(effect, nullptr);
        EXPECT_EQ(FramesUntilGone(effect, 2), 0);
        EXPECT_EQ(EffectLines(), 1) << Log();
    }
}

}  // namespace
