/*
 * Checks the weather effects that the solid-picture fixture starts by name: the fogs, the black
 * fog's shade, the sand fog's off switch, rain, the rain that starts, and the speed streaks. SetUp
 * writes each picture these effects load as one solid colour, so a drawn pixel can be matched to
 * its source. Each test starts an effect and reads or overwrites the positions of its pieces or
 * drops. It steps them with Update, then renders a frame with Picture to check where and how
 * strongly they are drawn. Looping tests call m_effects.RemoveAll at the end of each case so the
 * next case starts on an empty screen.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "drawing/TextureBoard.h"
#include "effects/FogEffects.h"
#include "effects/RainEffects.h"
#include "effects/SolidPictureFixture.h"

namespace {

using Effects::FogPieceEffect;
using EffectsTest::Sjis;

// These are opaque colours for the solid pictures. The tests compare only their low 24 bits,
// through Rgb.
constexpr std::uint32_t kDream = 0xFFE0E0F0;
constexpr std::uint32_t kBlack = 0xFF303040;
constexpr std::uint32_t kSand = 0xFFC0A060;
constexpr std::uint32_t kWhite = 0xFFFFFFFF;
constexpr std::uint32_t kStreak = 0xFF40C0FF;

class WeatherEffectsTest : public EffectsTest::SolidPictureFixture {
protected:
    void SetUp() override {
        SolidPictureFixture::SetUp();
        // Each picture's size sets what the tests expect of its board: 256 and 512 wide for the
        // fogs, 16 and 64 wide for the two rain pictures, and 256 x 32 for the streak.
        WriteSolid("夢世界/fog_w_s.png", 256, 256, kDream);
        WriteSolid("黒い霧/fog_s.png", 512, 256, kBlack);
        WriteSolid("砂煙/sand_s.png", 256, 256, kSand);
        WriteSolid("雨/rain02.png", 16, 128, kWhite);
        WriteSolid("雨/rain03.png", 64, 128, kWhite);
        WriteSolid("疾走/line32.png", 256, 32, kStreak);
    }
    // Moves every piece far off screen but the first, which goes to (x, y).
    static void Isolate(FogPieceEffect& fog, int x, int y) {
        // Setting only m_x to 4000 puts a board past the right edge of the frames read here. The y
        // of the other pieces is left as it is.
        for (Effects::FogPiece& piece : fog.m_pieces) piece.board->m_x = 4000;
        fog.m_pieces[0].board->m_x = x;
        fog.m_pieces[0].board->m_y = y;
    }
    // Drops the alpha byte so colours are compared by red, green and blue alone. For example,
    // 0xFFE0E0F0 becomes 0xE0E0F0.
    static std::uint32_t Rgb(std::uint32_t pixel) { return pixel & 0xFFFFFF; }
};

TEST_F(WeatherEffectsTest, FogsDriftTenPiecesRightAndWrapThemPastTheRightEdge) {
    struct Case {
        const char* name;
        int width;
        std::set<float> speeds;
        std::vector<int> rows;  // the y of pieces 0 to 4 (and again 5 to 9)
        std::uint32_t colour;
    };
    // The sand fog puts every piece at y 400. The other two fogs share one set of five rows.
    for (const Case& c : {
             Case{"夢世界", 256, {0.5f, 1.5f}, {-288, 0, 72, 144, 288}, kDream},
             Case{"黒い霧", 512, {1.0f, 2.0f}, {-288, 0, 72, 144, 288}, kBlack},
             Case{"砂煙", 256, {1.0f, 2.0f}, {400, 400, 400, 400, 400}, kSand},
         }) {
        SCOPED_TRACE(c.name);
        auto* fog = StartAs<FogPieceEffect>(c.name);
        ASSERT_NE(fog, nullptr);
        EXPECT_EQ(fog->m_layer, 2);
        ASSERT_EQ(fog->m_pieces.size(), 10u);
        std::set<float> speeds;
        for (std::size_t i = 0; i < fog->m_pieces.size(); ++i) {
            const Effects::FogPiece& piece = fog->m_pieces[i];
            speeds.insert(piece.speed);
            // Piece i takes row i % 5. For example, piece 7 takes rows[2], which is 72 in the
            // first two cases.
            EXPECT_EQ(piece.y, c.rows[i % 5]);
            EXPECT_GE(piece.x, -1024);
            EXPECT_LT(piece.x, 1024);
            EXPECT_EQ(piece.board->GetWidth(), c.width);
            EXPECT_EQ(piece.board->m_scale, 2.0f);
        }
        EXPECT_EQ(speeds, c.speeds) << "both speeds drawn among ten pieces (fixed seed)";

        // One step moves a piece by its whole speed plus one; past 1535 it starts again left.
        Effects::FogPiece& piece = fog->m_pieces[0];
        // The cast truncates the speed. A speed of 1.5 gives a step of 1 + 1 = 2, and 0.5 gives 0
        // + 1 = 1.
        const int step = static_cast<int>(piece.speed) + 1;
        // One step short of kWrapAfter, the first Update lands exactly on it, which is checked as
        // 1535 and kept. Only the second Update goes past it and wraps.
        piece.x = FogPieceEffect::kWrapAfter - step;
        fog->Update();
        EXPECT_EQ(piece.x, 1535) << "stays";
        // Unlike the rain drops further down, the fog's board takes the new x in the same Update.
        EXPECT_EQ(piece.board->m_x, 1535);
        fog->Update();
        // The wrap goes to -1024, the low end of the starting x range, while y keeps its row.
        EXPECT_EQ(piece.x, -1024);
        EXPECT_EQ(piece.board->m_x, -1024);
        EXPECT_EQ(piece.board->m_y, c.rows[0]);

        // Drawn at twice its size around its centre.
        Isolate(*fog, 300, 100);
        const auto frame = Picture();
        // The board is doubled around its own centre, so each side grows by half its size. For the
        // 256 x 256 fog at (300, 100), the picture covers x 172 to 684 and y -28 to 484. So 100 +
        // 380 is just inside the bottom edge and 100 + 386 is just outside it.
        const int left = 300 - c.width / 2, top = 100 - 128;
        EXPECT_EQ(Rgb(At(frame, left + 2, top + 129)), Rgb(c.colour));
        EXPECT_EQ(Rgb(At(frame, left + c.width, 100 + 380)), Rgb(c.colour));
        EXPECT_NE(Rgb(At(frame, left - 3, top + 129)), Rgb(c.colour));
        EXPECT_NE(Rgb(At(frame, left + c.width, 100 + 386)), Rgb(c.colour));
        EXPECT_FALSE(fog->IsFinished());
        // Clears this case's fog so the next case starts with none on screen.
        m_effects.RemoveAll();
    }
}

TEST_F(WeatherEffectsTest, BlackFogDarkensTheWholeScreenByHalfUnderItsPieces) {
    auto* fog = StartAs<Effects::FogEffect>("黒い霧");
    ASSERT_NE(fog, nullptr);
    Isolate(*fog, 600, 300);
    // The white 1024 x 576 board under the frame makes a halving easy to read: half of 255 is
    // about 127.
    Objects::BoardPtr white(m_boards->CreateBoard(1024, 576, 0));
    const auto frame = Picture(white.get());
    // All three points lie outside the doubled piece. At (600, 300) the 512 x 256 picture covers x
    // 344 to 1368 and y 172 to 684.
    for (const auto& [x, y] : {std::pair{0, 0}, std::pair{1023, 100}, std::pair{200, 575}}) {
        const std::uint32_t pixel = At(frame, x, y);
        EXPECT_NEAR(DrawingTest::Red(pixel), 127, 1) << x << "," << y;
        // Red equal to blue shows the shade is grey and not tinted.
        EXPECT_EQ(DrawingTest::Red(pixel), DrawingTest::Blue(pixel));
    }
    EXPECT_EQ(Rgb(At(frame, 600, 300)), Rgb(kBlack)) << "the piece is drawn over the shade";
}

TEST_F(WeatherEffectsTest, SandFogOffFadesTheRunningFogOrStaysEmptyWhenThereIsNone) {
    // Starts an off while no sand fog is running.
    auto* nothing = Start("砂煙", "", "off");
    EXPECT_EQ(FramesUntilGone(nothing, 3), -1) << "nothing to switch off: it stays until a clear";
    EXPECT_EQ(EffectCount(), 1);
    m_effects.RemoveAll();

    // This added effect-table row, loaded by LoadEffectTable, is what the IsSave check below
    // relies on.
    TestSupport::Exec(m_databases.m_gameData, "INSERT INTO effect VALUES ('砂煙', 1, 0, 0);");
    m_effects.LoadEffectTable();
    // Two sand fogs run, so the test can show which one the off picks.
    auto* older = StartAs<Effects::SandFogEffect>("砂煙");
    auto* fog = StartAs<Effects::SandFogEffect>("砂煙");
    ASSERT_NE(fog, nullptr);
    Frame();
    EXPECT_TRUE(m_effects.IsSave(fog));
    auto* off = Start("砂煙", "", "off");
    EXPECT_EQ(FramesUntilGone(off, 3), 0);
    EXPECT_TRUE(fog->m_fading) << "the last one of the name in layer 2";
    EXPECT_FALSE(older->m_fading);
    EXPECT_FALSE(m_effects.IsSave(fog)) << "its off has been played: a save leaves it out";

    // Down by 5 a frame from 255 while still drifting; the update that starts from 5 ends it.
    const int x = fog->m_pieces[0].x;
    // Fifty updates at 5 a frame take the opacity from 255 to 255 - 250 = 5.
    for (int i = 0; i < 50; ++i) fog->Update();
    EXPECT_EQ(Effects::BoardOpacity(fog->m_pieces[0].board.get()), 5);
    EXPECT_NE(fog->m_pieces[0].x, x);
    EXPECT_FALSE(fog->IsFinished());
    // The next update, starting from 5, ends the fading fog, while the older one stays.
    EXPECT_EQ(FramesUntilGone(fog, 2), 1);
    EXPECT_TRUE(Present(older));
}

TEST_F(WeatherEffectsTest, RainFallsOnItsLayerAndStartsAgainAtTheTop) {
    struct Case {
        const char* position;
        const char* argument;
        int layer;  // 25: not placed
        float dx;
        int width;
    };
    for (const Case& c : {
             // The third case uses the 64-wide picture and moves each drop 12 to the left per
             // update. The other placed cases use the 16-wide picture and fall straight down.
             Case{"", "", 16, 0.0f, 16},
             Case{"立ち絵左", "", 5, 0.0f, 16},
             Case{"背景上", "斜め", 1, -12.0f, 64},
             Case{"どこでもない", "", 25, 0.0f, 16},
         }) {
        SCOPED_TRACE(c.position);
        auto* rain = StartAs<Effects::RainEffect>("雨", c.position, c.argument);
        // A position the effect does not know gives no effect at all.
        if (c.layer == 25) {
            EXPECT_EQ(rain, nullptr);
            continue;
        }
        ASSERT_NE(rain, nullptr);
        EXPECT_EQ(rain->m_layer, c.layer);
        // There are 300 drops, each starting at x below 1200 and above the screen, with y in
        // (-1216, -64].
        ASSERT_EQ(rain->m_drops.size(), 300u);
        for (const Effects::RainDrop& drop : rain->m_drops) {
            EXPECT_LT(drop.x, 1200);
            EXPECT_LE(drop.y, -64);
            EXPECT_GT(drop.y, -64 - 1152);
        }
        Effects::RainDrop& drop = rain->m_drops[0];
        drop.x = 500;
        drop.y = 450;
        // One update moves y down by 35 and x by dx.
        rain->Update();
        EXPECT_EQ(drop.x, 500 + static_cast<int>(c.dx));
        EXPECT_EQ(drop.y, 485);
        // The board is centred on x and hangs 64 above y. For example, x 500 with the 64-wide
        // picture puts m_x at 468.
        EXPECT_EQ(drop.board->m_x, drop.x - c.width / 2);
        EXPECT_EQ(drop.board->m_y, 485 - 64);
        EXPECT_EQ(drop.board->GetWidth(), c.width);
        rain->Update();  // 520 is past 576 - 64: back above the top at a new x
        EXPECT_EQ(drop.y, -64);
        EXPECT_EQ(drop.board->m_y, 520 - 64) << "the board follows in the next update";

        // White at opacity 65 over black.
        for (Effects::RainDrop& other : rain->m_drops) other.board->m_x = 4000;
        drop.board->m_x = 100;
        drop.board->m_y = 200;
        const auto frame = Picture();
        // The middle column of the drop, inside its 128 rows from y 200, shows white at opacity 65
        // over black, so red is about 65.
        EXPECT_NEAR(DrawingTest::Red(At(frame, 100 + c.width / 2, 260)), 65, 2);
        // Just past the right edge of the picture, the frame stays black.
        EXPECT_EQ(Rgb(At(frame, 100 + c.width, 260)), 0u);
        m_effects.RemoveAll();
    }
}

TEST_F(WeatherEffectsTest, StartingRainLastsWholeSecondsAndItsDropsWaitAboveTheScreen) {
    struct Case {
        const char* argument;
        int updates;
    };
    for (const Case& c :
         {Case{"", 60}, Case{"500", 1}, Case{"2500", 120}, Case{"-3000", 1}, Case{"soon", 1}}) {
        auto* start = StartAs<Effects::RainStartEffect>("雨ふりはじめ", "", c.argument);
        ASSERT_NE(start, nullptr);
        EXPECT_EQ(start->m_layer, 16);
        int updates = 0;
        // The cap of 1000 stops the loop if the effect never finishes.
        while (!start->IsFinished() && updates < 1000) {
            start->Update();
            ++updates;
        }
        EXPECT_EQ(updates, c.updates) << c.argument;
        m_effects.RemoveAll();
    }

    // A long argument keeps the effect running for the checks on its three drops.
    auto* start = StartAs<Effects::RainStartEffect>("雨ふりはじめ", "", "9000");
    ASSERT_EQ(start->m_drops.size(), 3u);
    for (const Effects::RainDrop& drop : start->m_drops) {
        // Starting x lies in [256, 768).
        EXPECT_GE(drop.x, 256);
        EXPECT_LT(drop.x, 768);
    }
    Effects::RainDrop& drop = start->m_drops[0];
    // A y past the bottom sends the drop back to -64 in the waiting state.
    drop.y = 500;
    start->Update();
    EXPECT_EQ(drop.y, -64);
    EXPECT_EQ(drop.state, Effects::RainDrop::kWaiting);
    for (int i = 0; i < 60; ++i) start->Update();
    EXPECT_EQ(drop.y, -64) << "waits sixty updates";
    EXPECT_EQ(drop.state, Effects::RainDrop::kMoving);
    start->Update();
    // Once moving again, one update adds 35: -64 + 35 = -29.
    EXPECT_EQ(drop.y, -29);
}

TEST_F(WeatherEffectsTest, SpeedStreaksRaceRightFromTheirSecondUpdateAndWrap) {
    auto* run = StartAs<Effects::RunEffect>("疾走");
    ASSERT_NE(run, nullptr);
    EXPECT_EQ(run->m_layer, 2);
    // The streaks reuse RainDrop, 50 of them.
    ASSERT_EQ(run->m_drops.size(), 50u);
    Effects::RainDrop& streak = run->m_drops[0];
    streak.x = 950;
    streak.y = 100;
    run->Update();
    EXPECT_EQ(streak.x, 950) << "the first update only starts it";
    run->Update();
    // Each update after the first adds 45 to x.
    EXPECT_EQ(streak.x, 995);
    // The board is centred on the point: 256 / 2 = 128 to the left and 32 / 2 = 16 up.
    EXPECT_EQ(streak.board->m_x, 995 - 128);
    EXPECT_EQ(streak.board->m_y, 100 - 16);
    run->Update();
    // 995 + 45 = 1040 is past 1024, so x wraps to -256. The board still shows 1040 and follows in
    // the next update.
    EXPECT_EQ(streak.x, -256) << "1040 is past 1024";
    EXPECT_EQ(streak.board->m_x, 1040 - 128);

    // Twice its 256 x 32 around its centre, at opacity 200.
    for (Effects::RainDrop& other : run->m_drops) other.board->m_x = 4000;
    streak.board->m_x = 300;
    streak.board->m_y = 200;
    // At (300, 200), the doubled 512 x 64 picture covers x 172 to 684 and y 184 to 248. The two
    // points inside show blue about 200, and the two outside stay black.
    const auto frame = Picture();
    EXPECT_NEAR(DrawingTest::Blue(At(frame, 300 - 128 + 2, 200 - 16 + 2)), 200, 2);
    EXPECT_NEAR(DrawingTest::Blue(At(frame, 300 + 380, 200 + 44)), 200, 2);
    EXPECT_EQ(Rgb(At(frame, 300 + 386, 200 + 16)), 0u);
    EXPECT_EQ(Rgb(At(frame, 300, 200 + 50)), 0u);
}

}  // namespace
